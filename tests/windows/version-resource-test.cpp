// The version resource of niz.exe as Windows reads it, what its Properties
// show: version, product, description and copyright.
#include <gtest/gtest.h>

#include <string>
#include <vector>

#define WIN32_LEAN_AND_MEAN
#include <windows.h>

namespace niz {
namespace {

// A text of the program's US English, Unicode string table; empty when it
// has none of that name.
std::string versionText(const std::vector<char>& resource, const std::string& name) {
  const std::string key{"\\StringFileInfo\\040904B0\\" + name};
  void* text{nullptr};
  UINT length{0};
  if (::VerQueryValueA(resource.data(), key.c_str(), &text, &length) == FALSE || length == 0) {
    return {};
  }
  return std::string{static_cast<const char*>(text)};
}

TEST(VersionResource, PropertiesShowTheProjectsVersionAndCopyright) {
  DWORD ignored{0};
  const DWORD size{::GetFileVersionInfoSizeA(NIZ_PROGRAM, &ignored)};
  ASSERT_GT(size, 0U) << NIZ_PROGRAM << " has no version resource";
  std::vector<char> resource(size);
  ASSERT_TRUE(::GetFileVersionInfoA(NIZ_PROGRAM, 0, size, resource.data()));

  struct Case {
    const char* name;  // the string's name
    std::string shown; // its text
  };
  // name, text
  const Case cases[] = {
      {"FileVersion", NIZ_VERSION_TEXT},
      {"ProductVersion", NIZ_VERSION_TEXT},
      {"ProductName", "niz"},
      {"FileDescription", "niz - arithmetic sequence dialogue"},
      {"LegalCopyright", "Copyright (c) 2026 the niz authors"},
      {"OriginalFilename", "niz.exe"},
  };
  for (const Case& c : cases) {
    EXPECT_EQ(versionText(resource, c.name), c.shown) << c.name;
  }

  // The numeric version, which Explorer's Details list sorts by.
  void* fixed{nullptr};
  UINT length{0};
  ASSERT_TRUE(::VerQueryValueA(resource.data(), "\\", &fixed, &length));
  const auto* info{static_cast<const VS_FIXEDFILEINFO*>(fixed)};
  const std::string numbers{std::to_string(HIWORD(info->dwFileVersionMS)) + "." +
                            std::to_string(LOWORD(info->dwFileVersionMS)) + "." +
                            std::to_string(HIWORD(info->dwFileVersionLS))};
  EXPECT_EQ(numbers, NIZ_VERSION_TEXT);
  EXPECT_EQ(info->dwFileType, static_cast<DWORD>(VFT_APP));
}

} // namespace
} // namespace niz
