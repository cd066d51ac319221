// The Windows shortcuts, made and read back through the shell's own link object (under Wine in the cross
// build's tests).

#ifdef _WIN32

#include <gtest/gtest.h>

// clang-format off
#include <windows.h>
#include <objbase.h>
#include <shobjidl.h>
// clang-format on

#include "installer/install.h"
#include "installer/windows_shortcuts.h"

namespace panlink::installer {
namespace {

namespace fs = std::filesystem;

// The three fields of a shortcut that the test compares.
struct Link {
    std::wstring program;
    std::wstring arguments;
    std::wstring workingFolder;
};

// Loads the .lnk through the shell link object and reads its program, arguments and working
// folder. Any failing step leaves the remaining fields empty. COM is initialised and uninitialised
// around each read, and both interfaces are released before that.
Link readLink(const fs::path& path) {
    Link read;
    CoInitializeEx(nullptr, COINIT_APARTMENTTHREADED);
    IShellLinkW* link = nullptr;
    IPersistFile* file = nullptr;
    if (SUCCEEDED(CoCreateInstance(CLSID_ShellLink, nullptr, CLSCTX_INPROC_SERVER, IID_IShellLinkW,
                                   reinterpret_cast<void**>(&link))) &&
        SUCCEEDED(link->QueryInterface(IID_IPersistFile, reinterpret_cast<void**>(&file))) &&
        SUCCEEDED(file->Load(path.c_str(), STGM_READ))) {
        wchar_t text[MAX_PATH] = {};
        // SLGP_RAWPATH returns the stored path without expanding environment variables.
        if (SUCCEEDED(link->GetPath(text, MAX_PATH, nullptr, SLGP_RAWPATH)))
            read.program = text;
        if (SUCCEEDED(link->GetArguments(text, MAX_PATH)))
            read.arguments = text;
        if (SUCCEEDED(link->GetWorkingDirectory(text, MAX_PATH)))
            read.workingFolder = text;
    }
    if (file)
        file->Release();
    if (link)
        link->Release();
    CoUninitialize();
    return read;
}

TEST(WindowsShortcuts, theDesktopAndStartMenuLinksStartTheProgramInItsFolder) {
    // A fixed folder under the temp directory, emptied first so leftovers from an earlier run
    // cannot satisfy the checks.
    const fs::path scratch = fs::temp_directory_path() / "panlink-windows-shortcuts";
    fs::remove_all(scratch);
    const WindowsShortcutPlaces places{scratch / "Desktop", scratch / "Programs"};
    fs::create_directories(places.desktop);
    fs::create_directories(places.programs);
    const fs::path target = scratch / "Orvex Panlink";
    std::string problem;
    ASSERT_TRUE(writeWindowsShortcuts(places, target, {}, problem)) << problem;
    // The desktop link sits directly in its folder. The menu link sits in an "Orvex" subfolder of
    // Programs.
    for (const fs::path& link : {places.desktop / "panlink.lnk", places.programs / "Orvex" / "panlink.lnk"}) {
        ASSERT_TRUE(fs::exists(link)) << link.string();
        const Link read = readLink(link);
        EXPECT_EQ(fs::path(read.program), target / std::string(kProgramFile));
        // The arguments are expected to be a single space.
        EXPECT_EQ(read.arguments, L" ");
        EXPECT_EQ(fs::path(read.workingFolder), target);
    }
    fs::remove_all(scratch);
    // The system's own places resolve to a non-empty desktop folder.
    EXPECT_FALSE(windowsShortcutPlaces().desktop.empty());
}

}  // namespace
}  // namespace panlink::installer

#endif
