#pragma once

namespace tessel::links {

// The maker's web addresses, in one place. They stand under a reserved example domain until the
// maker's real ones are known.
inline constexpr const char* ShownAddress = "www.korvan.example";
inline constexpr const char* ProductPage = "https://www.korvan.example/products/vuv4710";
inline constexpr const char* DownloadPage = "https://www.korvan.example/download/vuv4710";
// The general entry of the download pages, linked from the options window's immediate check.
inline constexpr const char* DownloadIndexPage = "https://www.korvan.example/download";
inline constexpr const char* HomePage = "https://www.korvan.example";

} // namespace tessel::links
