// The symbol table reader on files it must refuse: each gives an error that names the file,
// and no names, rather than a crash or a read past the end of what it loaded.
#include <elf.h>
#include <link.h>
#include <unistd.h>

#include <gtest/gtest.h>

#include <filesystem>
#include <fstream>
#include <iterator>
#include <string>
#include <vector>

#include "DefinedFunctionExports.h"

namespace {

// A file of the given bytes in the temporary directory, removed again at the end of the test.
class TScratchFile {
 public:
  explicit TScratchFile(const std::vector<char>& Bytes)
      : Path((std::filesystem::temp_directory_path() /
              ("defined-function-exports-" + std::to_string(getpid())))
                 .string()) {
    std::ofstream(Path, std::ios::binary).write(Bytes.data(), static_cast<std::streamsize>(Bytes.size()));
  }
  ~TScratchFile() { std::filesystem::remove(Path); }
  TScratchFile(const TScratchFile&) = delete;
  TScratchFile& operator=(const TScratchFile&) = delete;

  const std::string Path;
};

// The test program itself: an ELF file of the program's own class and byte order.
std::vector<char> OwnProgramStart(size_t Length) {
  std::ifstream File("/proc/self/exe", std::ios::binary);
  std::vector<char> Bytes(Length);
  File.read(Bytes.data(), static_cast<std::streamsize>(Length));
  Bytes.resize(static_cast<size_t>(File.gcount()));
  return Bytes;
}

void ExpectRefused(const TDefinedFunctionExports& Read, const std::string& Path, const std::string& Why) {
  EXPECT_EQ(Read.Names, std::vector<std::string>{});
  EXPECT_EQ(Read.Error, Path + ": " + Why);
}

TEST(DefinedFunctionExportsReader, MissingFileIsAnError) {
  const std::string Path =
      (std::filesystem::temp_directory_path() / "defined-function-exports-no-such-dir" / "NEXDRV.dll").string();
  ExpectRefused(ReadDefinedFunctionExports(Path), Path, "cannot be read");
}

TEST(DefinedFunctionExportsReader, FileThatIsNotElfIsAnError) {
  const std::string Text = "not a library, though longer than an ELF file header would be";
  const TScratchFile File(std::vector<char>(Text.begin(), Text.end()));
  ExpectRefused(ReadDefinedFunctionExports(File.Path), File.Path, "is not an ELF file");
}

TEST(DefinedFunctionExportsReader, FileShorterThanAnElfHeaderIsAnError) {
  const TScratchFile File(OwnProgramStart(sizeof(ElfW(Ehdr)) - 1));
  ExpectRefused(ReadDefinedFunctionExports(File.Path), File.Path, "is not an ELF file");
}

// The section headers sit at the end of the file, so a cut copy keeps a valid file header
// that points past what is left.
TEST(DefinedFunctionExportsReader, CutShortElfFileIsAnError) {
  const std::vector<char> Start = OwnProgramStart(4096);
  ASSERT_EQ(Start.size(), 4096u) << "the test program is expected to be longer than what is kept";
  const TScratchFile File(Start);
  ExpectRefused(ReadDefinedFunctionExports(File.Path), File.Path,
                "is cut short: its section headers lie past the end");
}

}  // namespace
