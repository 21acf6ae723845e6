/*
 * Builds web addresses from settings and passes them to whatever opens pages. OpenStorePage and
 * OpenPrivacyPage both end in Open, which checks and logs the address, then prefers the opener
 * given to SetOpener over the system one. The system opener starts as SystemOpen, which launches a
 * child process. Settings and openers are process-wide statics without a lock.
 */
#include "engine/platform/Browser.h"

#include "engine/core/Log.h"
#include "engine/platform/AppPaths.h"

#include <cctype>
#include <vector>

#if defined(__unix__) || defined(__APPLE__)
#include <spawn.h>
#include <sys/wait.h>
// POSIX leaves this declaration to the program; passing it on gives the child the same
// environment, which desktop openers rely on.
extern char** environ;
#endif

namespace engine {
namespace {

std::string& StoreHostValue() {
    static std::string host = "play.google.com";
    return host;
}
std::string& PrivacyValue() {
    static std::string address = "https://studio.example/sniper/privacy";
    return address;
}
// Never empty, because SetSystemOpener swaps null for SystemOpen; Open can therefore call it
// untested, where an empty std::function would throw.
Browser::Opener& SystemOpenerValue() {
    static Browser::Opener opener = &Browser::SystemOpen;
    return opener;
}
/// Empty: the system's opener.
Browser::Opener& OpenerValue() {
    static Browser::Opener opener;
    return opener;
}

bool IsHost(std::string_view host) {
    // 253 characters is the longest name DNS allows.
    if (host.empty() || host.size() > 253 || host.front() == '.' || host.front() == '-' || host.back() == '.')
        return false;
    // The cast matters because isalnum is undefined for negative values. A colon or "@" fails
    // here, so ports and user names are refused too.
    for (char c : host)
        if (!(std::isalnum(static_cast<unsigned char>(c)) || c == '.' || c == '-')) return false;
    return host.find("..") == std::string_view::npos;
}

} // namespace

const std::string& Browser::StoreHost() {
    return StoreHostValue();
}

bool Browser::SetStoreHost(const std::string& host) {
    if (!IsHost(host)) {
        Log::Error("browser: refused store host \"" + host + "\"");
        return false;
    }
    StoreHostValue() = host;
    return true;
}

const std::string& Browser::PrivacyAddress() {
    return PrivacyValue();
}

bool Browser::SetPrivacyAddress(const std::string& address) {
    if (!IsSafeAddress(address)) {
        Log::Error("browser: refused privacy address \"" + address + "\"");
        return false;
    }
    PrivacyValue() = address;
    return true;
}

bool Browser::IsSafeAddress(std::string_view a) {
    constexpr std::string_view scheme = "https://";
    if (a.size() > 2048 || a.substr(0, scheme.size()) != scheme) return false;
    std::string_view rest = a.substr(scheme.size());
    // With no delimiter this is npos and substr takes the whole rest; for "host?x=1" it is 4,
    // leaving "host".
    const size_t hostEnd = rest.find_first_of("/?#");
    if (!IsHost(rest.substr(0, hostEnd))) return false;
    // Only printable ASCII passes, so other characters must arrive percent-encoded.
    for (char c : rest) {
        const auto u = static_cast<unsigned char>(c);
        if (u <= 0x20 || u >= 0x7f || c == '"' || c == '\'' || c == '\\' || c == '<' || c == '>' || c == '`')
            return false;
    }
    return true;
}

std::string Browser::StorePageAddress(std::string_view packageId) {
    // A valid id holds just letters, digits, underscores and dots, so it needs no escaping in the
    // query.
    if (!AppPaths::IsValidPackageId(packageId)) return {};
    return "https://" + StoreHost() + "/store/apps/details?id=" + std::string(packageId);
}

bool Browser::OpenStorePage(std::string_view packageId) {
    std::string address = StorePageAddress(packageId);
    if (address.empty()) {
        Log::Error("browser: no store page for the package \"" + std::string(packageId) + "\"");
        return false;
    }
    return Open(address);
}

bool Browser::OpenPrivacyPage() {
    return Open(PrivacyAddress());
}

void Browser::SetOpener(Opener opener) {
    OpenerValue() = std::move(opener);
}

void Browser::SetSystemOpener(Opener opener) {
    SystemOpenerValue() = opener ? std::move(opener) : Opener(&Browser::SystemOpen);
}

bool Browser::Open(const std::string& address) {
    if (!IsSafeAddress(address)) {
        Log::Error("browser: refused to open \"" + address + "\"");
        return false;
    }
    Log::Info("browser: opening " + address);
    return OpenerValue() ? OpenerValue()(address) : SystemOpenerValue()(address);
}

bool Browser::SystemOpen(const std::string& address) {
#if defined(__unix__) || defined(__APPLE__)
#if defined(__APPLE__)
    const char* program = "open";
#else
    const char* program = "xdg-open";
#endif
    // The opener is not waited for; openers that have finished are reaped at the next opening.
    static std::vector<pid_t> started;
    for (size_t i = 0; i < started.size();) {
        int status = 0;
        // Zero means still running. A finished child, or an error such as no such child, drops the
        // entry. The last pid fills the gap, so i stays put to examine it: with 10 finished, [10,
        // 11, 12] becomes [12, 11].
        if (waitpid(started[i], &status, WNOHANG) != 0) {
            started[i] = started.back();
            started.pop_back();
        } else {
            ++i;
        }
    }
    // The argument array needs writable char pointers, hence these copies, which must live until
    // the spawn call returns.
    std::string arg0 = program, arg1 = address;
    char* argv[] = {arg0.data(), arg1.data(), nullptr};
    pid_t pid = 0;
    // Returns an error number directly instead of setting errno. Success means the process
    // started, not that a page appeared.
    if (posix_spawnp(&pid, program, nullptr, nullptr, argv, environ) != 0) {
        Log::Warning(std::string("browser: ") + program + " could not be started; open " + address +
                     " by hand");
        return false;
    }
    // Without this record the finished child would stay a zombie until the game exits.
    started.push_back(pid);
    return true;
#else
    Log::Warning("browser: no system opener here; open " + address + " by hand");
    return false;
#endif
}

} // namespace engine
