// Text resources from the content folder: a closed mapping of resource paths onto files.
#include "platform/TextResources.h"

#include <cctype>
#include <filesystem>
#include <fstream>
#include <sstream>

namespace ringcraft {

std::optional<std::string> ContentTextResources::FileFor(const std::string& resourcePath) const {
    if (resourcePath.empty() || resourcePath.front() == '/' || resourcePath.back() == '/')
        return std::nullopt;
    if (resourcePath.find('\\') != std::string::npos || resourcePath.find('\0') != std::string::npos)
        return std::nullopt;
    if (resourcePath.find("..") != std::string::npos) return std::nullopt;
    std::string rel = resourcePath;
    // Folders of the content tree are lower case; the file name keeps its case.
    auto slash = rel.find('/');
    if (slash != std::string::npos) {
        for (std::size_t i = 0; i < slash; ++i)
            rel[i] = static_cast<char>(std::tolower(static_cast<unsigned char>(rel[i])));
    }
    return dir_ + "/" + rel + ".txt";
}

std::optional<std::string> ContentTextResources::Load(const std::string& resourcePath) const {
    auto file = FileFor(resourcePath);
    if (!file) return std::nullopt;
    std::error_code ec;
    if (!std::filesystem::is_regular_file(*file, ec)) return std::nullopt;
    std::ifstream in(*file, std::ios::binary);
    if (!in) return std::nullopt;
    std::ostringstream out;
    out << in.rdbuf();
    if (in.bad()) return std::nullopt;
    return out.str();
}

}  // namespace ringcraft
