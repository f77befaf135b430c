// SPDX-License-Identifier: GPL-3.0-or-later
#include "PrivateLibraries.h"

#include <link.h>
#include <unistd.h>

#include <cerrno>
#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <filesystem>
#include <string>
#include <vector>

namespace {
// Starts the program again on copies of its own shared libraries, so a successful use() is passed
// through twice. The first pass copies the loaded libraries to a temporary folder, puts that
// folder first in the library path and replaces the process with execv(). The second pass knows
// itself by the copies variable, removes the folder, puts the library path back and returns true.
// Only the environment carries state between the two, as execv() discards the memory.
constexpr auto copiesVariable = "RESTOVA_FOOTPRINT_COPIES";
constexpr auto programsPathVariable = "RESTOVA_FOOTPRINT_PROGRAMS_LIBRARY_PATH";

// The libraries as the loader found them, under the names it looks them up by. The C library and the loader stay:
// every program of the desktop shares them anyway, and they must match each other.
std::vector<std::filesystem::path> loadedLibraries()
{
    std::vector<std::filesystem::path> libraries;
    dl_iterate_phdr(
        [](dl_phdr_info* info, size_t, void* found) {
            const std::filesystem::path path(info->dlpi_name ? info->dlpi_name : "");
            const std::string name = path.filename().string();
            // The main program is listed with an empty name and the kernel's vDSO without a
            // folder, so asking for an absolute path leaves both out.
            if (path.is_absolute() && name.rfind("ld-linux", 0) != 0 && name.rfind("libc.so", 0) != 0 &&
                name.rfind("libm.so", 0) != 0)
                static_cast<std::vector<std::filesystem::path>*>(found)->push_back(path);
            // Zero tells dl_iterate_phdr() to go on to the next library.
            return 0;
        },
        &libraries);
    return libraries;
}

bool fail(const char* why, const std::string& detail)
{
    std::fprintf(stderr, "[Footprint] %s: %s; the USS figures will read low\n", why, detail.c_str());
    return false;
}

} // namespace

bool PrivateLibraries::use(char** argv)
{
    // Checked first: without this the restarted process would copy and restart again without end.
    if (const char* copies = std::getenv(copiesVariable)) {
        // Mapped, the copies are no longer needed as files.
        std::error_code ignored;
        std::filesystem::remove_all(copies, ignored);
        const char* programs = std::getenv(programsPathVariable);
        if (programs && *programs)
            setenv("LD_LIBRARY_PATH", programs, 1);
        else
            unsetenv("LD_LIBRARY_PATH");
        // Programs started later inherit the environment, so both helper variables are taken out
        // of it.
        unsetenv(copiesVariable);
        unsetenv(programsPathVariable);
        return true;
    }

    std::string folder = (std::filesystem::temp_directory_path() / "restova-footprint-XXXXXX").string();
    // mkdtemp() replaces the X's in place, so from here `folder` holds the real name.
    if (!mkdtemp(folder.data()))
        return fail("No folder for the copies of the measurer's libraries", folder);
    try {
        for (const std::filesystem::path& library : loadedLibraries())
            std::filesystem::copy_file(library, std::filesystem::path(folder) / library.filename());
    } catch (const std::filesystem::filesystem_error& error) {
        std::error_code ignored;
        // Some libraries may already have been copied, so the whole folder goes.
        std::filesystem::remove_all(folder, ignored);
        return fail("The measurer's libraries could not be copied", error.what());
    }
    const char* given = std::getenv("LD_LIBRARY_PATH");
    const std::string programs = given ? given : "";
    setenv(programsPathVariable, programs.c_str(), 1);
    setenv(copiesVariable, folder.c_str(), 1);
    // The loader searches from left to right, so the copies are found before the files of the path
    // given.
    setenv("LD_LIBRARY_PATH", (programs.empty() ? folder : folder + ':' + programs).c_str(), 1);
    // By its own path, so the process keeps its name.
    std::error_code unresolved;
    const std::string self = std::filesystem::read_symlink("/proc/self/exe", unresolved).string();
    execv(unresolved ? "/proc/self/exe" : self.c_str(), argv);
    // execv() returns only on failure; errno is saved before the clean-up can overwrite it.
    const int error = errno;
    std::error_code ignored;
    std::filesystem::remove_all(folder, ignored);
    return fail("The measurer could not start again on its libraries' copies", std::strerror(error));
}
