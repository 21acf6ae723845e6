#pragma once
#include <functional>
#include <string>
#include <string_view>

namespace engine {

/// Opens web pages in the platform's browser. The game names pages, never addresses: the store
/// page of an app and the privacy-policy page are built here from settings, and only `https`
/// addresses of a plain host are ever handed on. Main thread only.
class Browser {
public:
    /// The store's host for app pages ("play.google.com" unless set).
    static const std::string& StoreHost();
    /// Accepts a host name of letters, digits, dots and hyphens; anything else is refused (false,
    /// logged) and the old value kept.
    static bool SetStoreHost(const std::string& host);
    /// The privacy-policy page; must be an https address (SetPrivacyAddress refuses others).
    static const std::string& PrivacyAddress();
    static bool SetPrivacyAddress(const std::string& address);

    /// "https://<store host>/store/apps/details?id=<package id>"; empty for an invalid id.
    static std::string StorePageAddress(std::string_view packageId);
    /// Opens the store page of an app (the game passes its own package identifier).
    static bool OpenStorePage(std::string_view packageId);
    /// Opens the privacy-policy page.
    static bool OpenPrivacyPage();

    /// Whether `address` is one this service hands on: "https://", a plain host, then a path and
    /// query of printable characters without spaces, quotes or backslashes.
    static bool IsSafeAddress(std::string_view address);

    /// What actually opens a checked address; on the desktop the system's opener is started
    /// directly (no shell) and the address is logged. Tests put a recorder here; null goes back to
    /// the system's opener.
    using Opener = std::function<bool(const std::string& address)>;
    static void SetOpener(Opener opener);
    /// The platform's way to open a checked address, used while no opener is set: the window
    /// layer puts SDL's here (a phone's browser); null goes back to SystemOpen.
    static void SetSystemOpener(Opener opener);
    /// The desktop opener: runs "xdg-open" (or "open" on macOS) with the address as its only
    /// argument, without a shell and without waiting. False when it cannot be started.
    static bool SystemOpen(const std::string& address);

private:
    static bool Open(const std::string& address);
};

} // namespace engine
