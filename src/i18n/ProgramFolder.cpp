#include "i18n/ProgramFolder.h"

#include <filesystem>
#include <system_error>

// VENTROLLA_INSTALLED_MODULE_DIR and VENTROLLA_INSTALLED_DATA_DIR: the
// installed layout relative to the program's folder, set by the build from
// its install rules.

namespace ventrolla {

namespace {

// A file every installed data folder holds.
constexpr std::string_view kDataProbe = "Trans_EN.txt";

}  // namespace

std::string ProgramFolder()
{
    std::error_code ec;
    const std::filesystem::path exe = std::filesystem::read_symlink("/proc/self/exe", ec);
    if (ec || !exe.has_parent_path())
        return {};
    std::string folder = exe.parent_path().string();
    if (folder.empty() || folder.back() != '/')
        folder += '/';
    return folder;
}

std::string ProgramFilesFolder(const std::string& programFolder, std::string_view installed, std::string_view probe)
{
    if (programFolder.empty())
        return {};
    // "PREFIX/bin/../lib/ventrolla/" as "PREFIX/lib/ventrolla/" (the program's
    // folder is a real path already: no link to resolve).
    const std::string folder = std::filesystem::path(programFolder + std::string(installed)).lexically_normal().string();
    std::error_code ec;
    if (std::filesystem::is_regular_file(folder + std::string(probe), ec))
        return folder;
    return programFolder;
}

std::string ModuleFolder(std::string_view moduleFile)
{
    return ProgramFilesFolder(ProgramFolder(), VENTROLLA_INSTALLED_MODULE_DIR, moduleFile);
}

std::string DataFolder()
{
    return ProgramFilesFolder(ProgramFolder(), VENTROLLA_INSTALLED_DATA_DIR, kDataProbe);
}

}  // namespace ventrolla
