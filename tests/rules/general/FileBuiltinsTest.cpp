// The file, console and system built-ins: the permission gate, the answers of refused calls,
// and writing, reading and deleting files with the permission.
#include "tests/rules/general/BuiltinCases.h"

#include <filesystem>
#include <fstream>
#include <iterator>
#include <string>

namespace {

namespace fs = std::filesystem;

// Binary mode keeps line ends and a byte order mark as they are on disk, so callers compare exact
// bytes. A file that cannot be opened reads as an empty string.
std::string contents(const fs::path &path)
{
    std::ifstream in(path, std::ios::binary);
    return std::string(std::istreambuf_iterator<char>(in), std::istreambuf_iterator<char>());
}

class FileBuiltins : public ::testing::Test {
protected:
    void SetUp() override
    {
        // The process id keeps test processes that run at the same time out of each other's
        // folder.
        folder = fs::temp_directory_path() / ("qm_files_" + std::to_string(::getpid()));
        fs::create_directories(folder);
        // The temporary stream closes at the end of this statement, so the file is complete before
        // the test body reads it.
        std::ofstream(folder / "in.txt", std::ios::binary) << "one\ntwo\n";
    }
    void TearDown() override { fs::remove_all(folder); }
    // The program with FOLDER standing for the folder's path.
    std::wstring inFolder(const std::wstring &program) const
    {
        std::wstring out = program;
        const std::wstring name = folder.wstring();
        // The search resumes behind the inserted path. Otherwise a path that itself contains
        // FOLDER would be replaced again without end.
        for (size_t at = out.find(L"FOLDER"); at != std::wstring::npos; at = out.find(L"FOLDER", at + name.size()))
            out.replace(at, 6, name);
        return out;
    }
    // Runs one program in a fresh interpreter and compares its code and $r. Variables do not carry
    // over from one call to the next, but files on disk do, so the order of the calls within a
    // test matters.
    void check(const std::wstring &program, const wchar_t *expected, uint32_t permissions, uint32_t code = 0)
    {
        RuleRun run;
        run.interpreter.setPermissionWord(permissions);
        const std::wstring text = inFolder(program);
        ASSERT_TRUE(run.run(text.c_str())) << text;
        EXPECT_EQ(run.code(), code) << text << " " << run.error();
        EXPECT_EQ(run.variable(L"r"), expected) << text;
    }
    fs::path folder;
};

}  // namespace

TEST_F(FileBuiltins, WithoutThePermissionNothingTouchesFiles)
{
    // A refused call reports no error code. It shows in the answer alone: 3 for writing and for
    // ShellExecute, undefined for reading, 0 for the others. The checks on the disk prove that the
    // file was neither made nor deleted.
    check(L"$r = writeFile('FOLDER/out.txt', 'hi');", L"integer:3", 0);
    EXPECT_FALSE(fs::exists(folder / "out.txt"));
    check(L"$r = readFile('FOLDER/in.txt');", L"undefined", 0);
    check(L"$r = deleteFile('FOLDER/in.txt');", L"integer:0", 0);
    EXPECT_TRUE(fs::exists(folder / "in.txt"));
    check(L"$r = existsFile('FOLDER/in.txt');", L"integer:0", 0);
    check(L"$r = existsFolder('FOLDER');", L"integer:0", 0);
    check(L"$p['File'] = 'x'; $r = ShellExecute($p);", L"integer:3", 0);
}

TEST_F(FileBuiltins, WithThePermission)
{
    // Without a third argument the text gets a line end, so two characters become three bytes.
    check(L"$r = writeFile('FOLDER/out.txt', 'hi');", L"integer:0", 1);
    EXPECT_EQ(contents(folder / "out.txt"), "hi\n");
    // Flag 2 leaves out the line end. The array elements are joined with nothing between them: x,
    // 2 and 1.500000.
    check(L"$a = array('x', 2, 1.5); $r = writeFile('FOLDER/list.txt', $a, 2);", L"integer:0", 1);
    EXPECT_EQ(contents(folder / "list.txt"), "x21.500000");
    // Flag 4 writes a byte order mark and 5 adds appending to it. Appending to a file that has
    // content must not put a second mark in the middle.
    check(L"$r = writeFile('FOLDER/bom.txt', 'a', 4); $r = writeFile('FOLDER/bom.txt', 'b', 5);", L"integer:0", 1);
    EXPECT_EQ(contents(folder / "bom.txt"), "\xEF\xBB\xBF"
                                            "a\nb\n");
    // The same flags on a file that does not exist yet do write the mark, since it then stands at
    // the start.
    check(L"$r = writeFile('FOLDER/new.txt', 'c', 5);", L"integer:0", 1);
    EXPECT_EQ(contents(folder / "new.txt"), "\xEF\xBB\xBF"
                                            "c\n");
    // An empty name and a folder that does not exist both answer -1, while an undefined variable
    // as the content answers 2.
    check(L"$r = writeFile('', 'x');", L"integer:-1", 1);
    check(L"$r = writeFile('FOLDER/no/such/folder.txt', 'x');", L"integer:-1", 1);
    check(L"$r = writeFile('FOLDER/u.txt', $nosuch);", L"integer:2", 1);
    // The file ends with a line end, which the returned text no longer has.
    check(L"$r = readFile('FOLDER/in.txt');", L"string:one\ntwo", 1);
    check(L"$r = readFile('FOLDER/missing.txt');", L"undefined", 1);
    // The factor 10 keeps the two answers apart in one number. The result 1 means that existsFile
    // accepts a folder and existsFolder rejects a plain file.
    check(L"$r = existsFile('FOLDER') + 10 * existsFolder('FOLDER/in.txt');", L"integer:1", 1);
    // Deleting answers 1 and the file is then gone; 11 would mean that it was still there. This
    // has to come after the read of in.txt above.
    check(L"$r = deleteFile('FOLDER/in.txt') + 10 * existsFile('FOLDER/in.txt');", L"integer:1", 1);
    check(L"$r = deleteFile('');", L"integer:0", 1);
}

TEST_F(FileBuiltins, SystemBuiltinsStartAndPlayNothing)
{
    // Even with the permission a complete request answers 2, and one without a File entry answers
    // -3.
    check(L"$p['File'] = 'prog'; $r = ShellExecute($p);", L"integer:2", 1);
    check(L"$p['Parameters'] = 'x'; $r = ShellExecute($p);", L"integer:-3", 1);
    // The argument has to be a variable holding an array. A literal and a variable holding text
    // both answer -1, so the code tells the two mistakes apart.
    check(L"$r = ShellExecute('prog');", L"integer:-1", 1, 2012061501);
    check(L"$p = 'prog'; $r = ShellExecute($p);", L"integer:-1", 1, 2012061502);
    check(L"$r = getFileInfo('FOLDER/in.txt', 1);", L"undefined", 1);
    // The answers of these calls are not looked at. $r gets its value only if the program goes on
    // after them.
    check(L"sleep(1); setPriority(3); $r = 1;", L"integer:1", 0);
    check(L"$r = playSound('x.wav');", L"integer:0", 0);
    check(L"$r = resetLinkCache(-1);", L"integer:0", 0);
    check(L"$r = resetLinkCache(0) + resetLinkCache(2);", L"integer:2", 0);
    check(L"$r = getSourceLine(1);", L"undefined", 0);
    // Both names are read without parentheses. The sum of 1 leaves room for just one of them to be
    // set under permission word 1.
    check(L"clearCookies(); $r = isDestructiveFunctionsEnabled + isWindows;", L"integer:1", 1);
}
