# The phone build's third-party sources, pinned by version and SHA-256. The desktop takes the same
# versions from Debian's packages. Where upstream publishes a release archive whose hash could be
# checked against other published records, that archive is the pin; Bullet, Recast/Detour, stb and
# Dear ImGui are pinned to Debian's source archives of the desktop's versions (hashed here from
# Debian's own download), with a snapshot of the archive as a permanent second address.
#
# sniper_pin(NAME VERSION HASH URL [URL...]) is defined by whoever includes this file: the Android
# build declares FetchContent sources with it, tests/build/CheckPins.cmake checks the list.
set(sniper_debian "https://deb.debian.org/debian/pool/main")
set(sniper_snapshot "https://snapshot.debian.org/archive/debian/20250520T000000Z/pool/main")

# SDL's own release archive: Debian's repacked source leaves out the Java side (android-project) that
# the APK needs.
sniper_pin(sdl2 2.26.5 ad8fea3da1be64c83c45b1d363a6b4ba8fd60f5bde3b23ec73855709ec5eabf7
  https://github.com/libsdl-org/SDL/releases/download/release-2.26.5/SDL2-2.26.5.tar.gz)
sniper_pin(sdl2_mixer 2.6.2 8cdea810366decba3c33d32b8071bccd1c309b2499a54946d92b48e6922aa371
  https://github.com/libsdl-org/SDL_mixer/releases/download/release-2.6.2/SDL2_mixer-2.6.2.tar.gz)
sniper_pin(sqlite 3.40.1 49112cc7328392aa4e3e5dae0b2f6736d0153430143d21f69327788ff4efe734
  https://www.sqlite.org/2022/sqlite-amalgamation-3400100.zip)
sniper_pin(spdlog 1.10.0 697f91700237dbae2326b90469be32b876b2b44888302afbc7aceb68bcfe8224
  https://github.com/gabime/spdlog/archive/refs/tags/v1.10.0.tar.gz)
sniper_pin(glm 0.9.9.8 7d508ab72cb5d43227a3711420f06ff99b0a0cb63ee2f93631b162bfe1fe9592
  https://github.com/g-truc/glm/archive/0.9.9.8.tar.gz)
sniper_pin(nlohmann_json 3.11.2 8c4b26bf4b422252e13f332bc5e388ec0ab5c3443d24399acb675e68278d341f
  https://github.com/nlohmann/json/releases/download/v3.11.2/json.tar.xz)
sniper_pin(bullet 3.24 43c1edae2024ba18bb5d7bfd3bb2394b066a79151a29789504a2d8efcdc333d7
  ${sniper_debian}/b/bullet/bullet_3.24%2bdfsg.orig.tar.xz
  ${sniper_snapshot}/b/bullet/bullet_3.24%2bdfsg.orig.tar.xz)
sniper_pin(recastnavigation 1.5.1+git20210215.e75adf8 c647e307d6cc62ba00bfd888e82da83844bf1e72f2c98bed2f1d95bac229b950
  ${sniper_debian}/r/recastnavigation/recastnavigation_1.5.1%2bgit20210215.e75adf8.orig.tar.gz
  ${sniper_snapshot}/r/recastnavigation/recastnavigation_1.5.1%2bgit20210215.e75adf8.orig.tar.gz)
sniper_pin(stb 0.0~git20220908.8b5f1f3 6949c8ff9f86d982cff1b384f1301a731cbaf3b3fa4d1728c7b48a02386d31d8
  ${sniper_debian}/libs/libstb/libstb_0.0~git20220908.8b5f1f3%2bds.orig.tar.xz
  ${sniper_snapshot}/libs/libstb/libstb_0.0~git20220908.8b5f1f3%2bds.orig.tar.xz)
sniper_pin(imgui 1.86 0dace0e8e57d298eb6e93af12dc19420cb96330832f6495c733b90aeeef11f64
  ${sniper_debian}/i/imgui/imgui_1.86%2bds.orig.tar.xz
  ${sniper_snapshot}/i/imgui/imgui_1.86%2bds.orig.tar.xz)
