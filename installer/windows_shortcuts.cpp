/*
 * Windows-only support for making shortcuts. It finds the desktop and Start menu Programs folders
 * through the shell's known folders, and writes .lnk shell links through COM.
 * writeWindowsShortcuts builds the link name and calls createShellLink once for each place chosen.
 */
#include "installer/windows_shortcuts.h"

#ifdef _WIN32

// windows.h comes first: the shell's headers build on it.
// clang-format off
#include <windows.h>
#include <knownfolders.h>
#include <objbase.h>
#include <shlobj.h>
#include <shobjidl.h>
// clang-format on

#include "installer/install.h"

namespace panlink::installer {

namespace fs = std::filesystem;

namespace {

// A failed lookup gives an empty path. The returned buffer is freed in both cases, since
// CoTaskMemFree accepts a null pointer.
fs::path knownFolder(const KNOWNFOLDERID& id) {
    PWSTR path = nullptr;
    fs::path folder;
    if (SUCCEEDED(SHGetKnownFolderPath(id, 0, nullptr, &path)))
        folder = path;
    CoTaskMemFree(path);
    return folder;
}

std::string utf8(const fs::path& path) {
    const std::u8string text = path.u8string();
    return std::string(text.begin(), text.end());
}

// COM for the calling thread while it lives; a thread that already has it keeps its own.
struct ComScope {
    // S_FALSE counts as success and still needs its balancing CoUninitialize. A thread already in
    // another apartment mode fails here and is left alone.
    ComScope() : initialised(SUCCEEDED(CoInitializeEx(nullptr, COINIT_APARTMENTTHREADED))) {}
    ~ComScope() {
        if (initialised)
            CoUninitialize();
    }
    bool initialised;
};

}  // namespace

WindowsShortcutPlaces windowsShortcutPlaces() {
    return {knownFolder(FOLDERID_Desktop), knownFolder(FOLDERID_Programs)};
}

bool createShellLink(const fs::path& link, const fs::path& program, const fs::path& workingFolder,
                     std::string& problem) {
    ComScope com;
    IShellLinkW* shellLink = nullptr;
    // Each later step runs only while every earlier one succeeded, so result holds the first
    // failure.
    HRESULT result = CoCreateInstance(CLSID_ShellLink, nullptr, CLSCTX_INPROC_SERVER, IID_IShellLinkW,
                                      reinterpret_cast<void**>(&shellLink));
    IPersistFile* file = nullptr;
    if (SUCCEEDED(result))
        result = shellLink->SetPath(program.c_str());
    if (SUCCEEDED(result))
        result = shellLink->SetArguments(L" ");
    if (SUCCEEDED(result))
        result = shellLink->SetWorkingDirectory(workingFolder.c_str());
    if (SUCCEEDED(result))
        result = shellLink->QueryInterface(IID_IPersistFile, reinterpret_cast<void**>(&file));
    if (SUCCEEDED(result))
        result = file->Save(link.c_str(), TRUE);
    // Both interfaces are released whether or not the steps succeeded; a pointer never obtained
    // stays null.
    if (file)
        file->Release();
    if (shellLink)
        shellLink->Release();
    // On failure the problem is the link's own path in UTF-8.
    if (FAILED(result)) {
        problem = utf8(link);
        return false;
    }
    return true;
}

bool writeWindowsShortcuts(const WindowsShortcutPlaces& places, const fs::path& target, ShortcutChoice choice,
                           std::string& problem) {
    const fs::path program = target / std::string(kProgramFile);
    // The link is named after the program file's stem, so a program file named "a.exe" gives
    // "a.lnk".
    const fs::path name = fs::path(std::string(kProgramFile)).stem().concat(".lnk");
    // A desktop failure returns at once and no menu link is attempted.
    if (choice.desktop && !createShellLink(places.desktop / name, program, target, problem))
        return false;
    if (choice.menu) {
        const fs::path folder = places.programs / "Orvex";
        std::error_code error;
        // An error making the folder is ignored here; it shows up as a failure to save the link
        // inside it.
        fs::create_directories(folder, error);
        if (!createShellLink(folder / name, program, target, problem))
            return false;
    }
    return true;
}

}  // namespace panlink::installer

#endif
