#pragma once

#include <filesystem>
#include <optional>
#include <string>
#include <vector>

namespace server {

// Makes a self-signed certificate and its private key (EC P-256) for development, valid for
// the given host names and IP addresses. The key file is readable by its owner only. Nothing
// on success, else why not.
std::optional<std::string>
GenerateSelfSignedCertificate(const std::filesystem::path& certificateFile,
                              const std::filesystem::path& keyFile,
                              const std::vector<std::string>& hosts, int days = 365);

} // namespace server
