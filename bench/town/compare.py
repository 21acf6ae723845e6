#!/usr/bin/env python3
"""The town workload side by side: the other engine's benchmark (peer), the raw-library floor and
bench_town (ours), in alternating rounds, each process pinned to one CPU, then one table of medians
with peer/ours and ours/floor.

  bench/town/compare.py [--rounds 3] [--cpu 3] [--bake-cpus 3-6] [--markdown]

Needs godot3-server and /usr/bin/time (Debian packages), a release build of bench_town and the
peer folders (../shared/peers/godot-town and town-floor beside the repository by default). The
peer writes into its folder, so it runs from a copy in a temporary directory. Only the ratios of
one run mean anything: the machine is shared and its absolute speed moves from run to run.
"""
import argparse
import json
import os
import re
import shutil
import statistics
import subprocess
import sys
import tempfile

HERE = os.path.dirname(os.path.abspath(__file__))
ROOT = os.path.normpath(os.path.join(HERE, "..", ".."))


def timed(cmd, cpus, env=None, cwd=None, timeout=600):
    """Runs cmd under taskset and /usr/bin/time -v; returns (stdout, peak RSS MB, wall s)."""
    full = ["/usr/bin/time", "-v", "taskset", "-c", cpus] + cmd
    p = subprocess.run(full, capture_output=True, text=True, env=env, cwd=cwd, timeout=timeout)
    rss = re.search(r"Maximum resident set size \(kbytes\): (\d+)", p.stderr)
    wall = re.search(r"Elapsed \(wall clock\) time \(h:mm:ss or m:ss\): (?:(\d+):)?(\d+):([\d.]+)", p.stderr)
    seconds = None
    if wall:
        seconds = int(wall.group(1) or 0) * 3600 + int(wall.group(2)) * 60 + float(wall.group(3))
    return p.stdout, (int(rss.group(1)) / 1024.0 if rss else None), seconds, p.returncode


def json_line(out, tag):
    for line in out.splitlines():
        if line.startswith(tag + " "):
            return json.loads(line[len(tag) + 1:])
    return None


def run_peer(folder, cpu):
    env = dict(os.environ, HOME=os.path.join(folder, ".home"), LANG="en_US.UTF-8")
    for d in (".local/share", ".config", ".cache"):
        os.makedirs(os.path.join(env["HOME"], d), exist_ok=True)
    bake_env = dict(env, TOWN_BAKE="1")
    out, bake_rss, bake_wall, _ = timed(["godot3-server", "--path", folder, "-e"], cpu, env=bake_env, timeout=300)
    bake = json_line(out, "BAKE")
    out, rss, wall, _ = timed(["godot3-server", "--path", folder, "--fixed-fps", "60"], cpu, env=env)
    setup, result = json_line(out, "SETUP"), json_line(out, "RESULT")
    if not bake or not setup or not result:
        sys.exit("peer run failed:\n" + out[-2000:])
    r = {k: v for k, v in result.items()}
    r.update(bake_ms=bake["bake_ms"], load_ms=setup["navmesh_load_link_ms"], initial_paths_ms=setup["initial_paths_ms"],
             rss=rss, bake_rss=bake_rss, wall=wall, steer=result["frame_people_steer_only_us"],
             post=result["post_script_physics_us"], closest=result["get_closest_point_us"],
             full_per_ray=result["prediction_full2000_us_per_ray"], pred_steps=result["prediction_early_out_mean_steps"],
             pred_per_ray=result["prediction_us_per_ray"], person_hits=result["prediction_person_hits"],
             target_hits=result["prediction_target_hits"])
    return r


def run_floor(binary, cpu, tmp):
    js = os.path.join(tmp, "floor.json")
    out, rss, wall, rc = timed([binary, "--crowd", "120", "--json", js], cpu)
    if rc != 0:
        sys.exit("floor run failed:\n" + out[-2000:])
    r = json.load(open(js))
    crowd = re.search(r"dtCrowd update, 120 agents \(us\)\s+mean\s+([\d.]+)\s+p50\s+([\d.]+)\s+p99\s+([\d.]+)", out)
    setup = re.search(r"initial_paths_ms ([\d.]+)", out)
    hits = re.search(r"person hits (\d+)/\d+, target hits (\d+)", out)
    r.update(bake_ms=r["bake_geometry_recast_ms"], rss=rss, wall=wall, steer=r["frame_steer_us"],
             post=r["post_script_us"], closest=r["closest_point_us"], full_per_ray=r["full_us_per_ray"],
             pred_steps=r["pred_mean_steps"], pred_per_ray=r["pred_us_per_ray"],
             initial_paths_ms=float(setup.group(1)), person_hits=int(hits.group(1)), target_hits=int(hits.group(2)),
             crowd_step_us={"mean": float(crowd.group(1)), "p99": float(crowd.group(3))})
    return r


def run_ours(binary, cpu, bake_cpus, tmp):
    mesh, tiled, js = (os.path.join(tmp, n) for n in ("town.nav", "town-tiled.nav", "ours.json"))
    out, bake_rss, _, rc = timed([binary, "--bake", mesh], cpu)
    one = re.search(r"BAKE ms ([\d.]+)", out)
    out2, _, _, rc2 = timed([binary, "--bake", tiled, "--threads", "4", "--tile", "224"], bake_cpus)
    many = re.search(r"BAKE ms ([\d.]+)", out2)
    out3, rss, wall, rc3 = timed([binary, "--run", mesh, "--crowd", "120", "--json", js], cpu)
    if rc or rc2 or rc3 or not one or not many:
        sys.exit("bench_town failed:\n" + (out + out2 + out3)[-2000:])
    r = json.load(open(js))
    setup = re.search(r"initial_paths_ms ([\d.]+)", out3)
    hits = re.search(r"person hits (\d+)/\d+, target hits (\d+)", out3)
    r.update(bake_ms=float(one.group(1)), bake_tiled_ms=float(many.group(1)), load_ms=r["navmesh_load_ms"],
             mesh_load_ms=r["navmesh_mesh_only_load_ms"], rss=rss,
             bake_rss=bake_rss, wall=wall, steer=r["frame_steer_us"], post=r["post_script_us"],
             closest=r["closest_point_us"], full_per_ray=r["full_us_per_ray"], pred_steps=r["pred_mean_steps"],
             pred_per_ray=r["pred_us_per_ray"], initial_paths_ms=float(setup.group(1)),
             person_hits=int(hits.group(1)), target_hits=int(hits.group(2)))
    return r


ROWS = [
    # label, key, field (None: a plain number); "less is better" for every row
    ("process wall time, whole run (s)", "wall", None),
    ("wall time of the 3600-frame loop (ms)", "loop_wall_ms", None),
    ("frame people+bullets, mean (us)", "frame_work_us", "mean"),
    ("frame people+bullets, p99 (us)", "frame_work_us", "p99"),
    ("  people update, mean (us)", "frame_people_us", "mean"),
    ("  people update, p99 (us)", "frame_people_us", "p99"),
    ("    steering only, mean (us)", "steer", "mean"),
    ("  bullets update, mean (us)", "frame_bullets_us", "mean"),
    ("  bullets update, p99 (us)", "frame_bullets_us", "p99"),
    ("frame incl. shot prediction, mean (us)", "frame_work_incl_prediction_us", "mean"),
    ("frame incl. shot prediction, p99 (us)", "frame_work_incl_prediction_us", "p99"),
    ("whole engine frame interval, mean (us)", "frame_interval_us", "mean"),
    ("whole engine frame interval, p99 (us)", "frame_interval_us", "p99"),
    ("transform sync + physics step, mean (us)", "post", "mean"),
    ("transform sync + physics step, p99 (us)", "post", "p99"),
    ("prediction, stop at first person, mean (us)", "prediction_early_out_us", "mean"),
    ("  of which syncing the moved people (ours only), mean (us)", "prediction_sync_us", "mean"),
    ("  mean steps (rays)", "pred_steps", None),
    ("  cost per step (us)", "pred_per_ray", None),
    ("prediction, full 2000 steps, mean (us)", "prediction_full2000_us", "mean"),
    ("  cost per step (us)", "full_per_ray", None),
    ("path query, mean (us)", "repath_us", "mean"),
    ("path query, p99 (us)", "repath_us", "p99"),
    ("nearest point, mean (us)", "closest", "mean"),
    ("navmesh bake, one tile (ms)", "bake_ms", None),
    ("navmesh bake, 36 tiles on 4 threads (ms)", "bake_tiled_ms", None),
    ("navmesh load with the crowd (ms)", "load_ms", None),
    ("navmesh load, the mesh alone (ms)", "mesh_load_ms", None),
    ("120 initial path queries (ms)", "initial_paths_ms", None),
    ("crowd step, 120 agents, mean (us)", "crowd_step_us", "mean"),
    ("crowd step, 120 agents, p99 (us)", "crowd_step_us", "p99"),
    ("peak RSS, benchmark run (MB)", "rss", None),
    ("peak RSS, bake (MB)", "bake_rss", None),
    ("prediction person hits / 120", "person_hits", None),
    ("prediction target hits / 120", "target_hits", None),
]


def value(run, key, field):
    v = run.get(key)
    if v is None:
        return None
    if field:
        return v.get(field) if isinstance(v, dict) else None
    return v


def median(runs, key, field):
    vals = [value(r, key, field) for r in runs]
    vals = [v for v in vals if v is not None]
    return statistics.median(vals) if vals else None


def fmt(v):
    if v is None:
        return "-"
    return f"{v:.2f}" if abs(v) < 1000 else f"{v:.0f}"


def main():
    ap = argparse.ArgumentParser(description=__doc__, formatter_class=argparse.RawDescriptionHelpFormatter)
    ap.add_argument("--rounds", type=int, default=3)
    ap.add_argument("--cpu", default="3", help="the CPU every timed process is pinned to")
    ap.add_argument("--bake-cpus", default="3-6", help="CPUs for our bake on 4 threads")
    ap.add_argument("--peer", default=os.path.join(ROOT, "..", "shared", "peers", "godot-town"))
    ap.add_argument("--floor", default=os.path.join(ROOT, "..", "shared", "peers", "town-floor"))
    ap.add_argument("--ours", default=os.path.join(ROOT, "build", "release", "bench", "town", "bench_town"))
    ap.add_argument("--markdown", action="store_true", help="print the table as Markdown")
    a = ap.parse_args()
    for tool in ("godot3-server", "taskset", "cmake"):
        if not shutil.which(tool):
            sys.exit(f"missing {tool}")
    if not os.path.exists("/usr/bin/time"):
        sys.exit("missing /usr/bin/time (apt-get install time)")
    if not os.path.exists(a.ours):
        sys.exit(f"missing {a.ours}: cmake --preset release && cmake --build --preset release --target bench_town")

    tmp = tempfile.mkdtemp(prefix="town-compare-")
    peer = os.path.join(tmp, "peer")
    shutil.copytree(a.peer, peer, ignore=shutil.ignore_patterns("results", "baked", ".home", ".import"))
    floor_build = os.path.join(tmp, "floor-build")
    subprocess.run(["cmake", "-S", a.floor, "-B", floor_build, "-DCMAKE_BUILD_TYPE=Release"], check=True,
                   capture_output=True)
    subprocess.run(["cmake", "--build", floor_build], check=True, capture_output=True)
    floor_bin = os.path.join(floor_build, "perf_town")
    check = subprocess.run([a.ours, "--check"], capture_output=True, text=True)
    print(check.stdout.strip())
    if check.returncode != 0:
        sys.exit("bench_town --check: the fingerprints do not match")

    runs = {"peer": [], "floor": [], "ours": []}
    for i in range(a.rounds):
        # The order turns each round, so that no program always runs first on a warm machine.
        order = ["peer", "floor", "ours"]
        order = order[i % 3:] + order[:i % 3]
        for who in order:
            if who == "peer":
                runs["peer"].append(run_peer(peer, a.cpu))
            elif who == "floor":
                runs["floor"].append(run_floor(floor_bin, a.cpu, tmp))
            else:
                runs["ours"].append(run_ours(a.ours, a.cpu, a.bake_cpus, tmp))
        print(f"round {i + 1} of {a.rounds} done", file=sys.stderr)

    header = ("metric", "peer", "floor", "ours", "peer/ours", "ours/floor")
    lines = []
    for label, key, field in ROWS:
        p, f, o = (median(runs[w], key, field) for w in ("peer", "floor", "ours"))
        if key == "mesh_load_ms":
            p = median(runs["peer"], "load_ms", None)
        if key == "bake_tiled_ms":
            p, f = median(runs["peer"], "bake_ms", None), median(runs["floor"], "bake_ms", None)
        po = p / o if p is not None and o else None
        of = o / f if o is not None and f else None
        lines.append((label, fmt(p), fmt(f), fmt(o), fmt(po), fmt(of)))
    cpu = subprocess.run(["sh", "-c", "grep -m1 'model name' /proc/cpuinfo | cut -d: -f2"], capture_output=True,
                         text=True).stdout.strip()
    print(f"medians of {a.rounds} rounds, pinned to CPU {a.cpu} (our 4-thread bake on {a.bake_cpus}); {cpu}")
    if a.markdown:
        print("| " + " | ".join(header) + " |")
        print("|" + "---|" * len(header))
        for l in lines:
            print("| " + " | ".join(l) + " |")
    else:
        print(f"{header[0]:<58}" + "".join(f"{h:>12}" for h in header[1:]))
        for l in lines:
            print(f"{l[0]:<58}" + "".join(f"{c:>12}" for c in l[1:]))
    shutil.rmtree(tmp, ignore_errors=True)


if __name__ == "__main__":
    main()
