// The SQLite file under one service process and the tools an operator runs beside it (a backup, a check).
#include <fcntl.h>
#include <gtest/gtest.h>
#include <sys/stat.h>
#include <sys/wait.h>
#include <unistd.h>

#include <filesystem>
#include <string>

#include "SqlConn.h"

namespace ringcraft::cloud::test {
namespace {

namespace fs = std::filesystem;

// Runs `body` in a child process, which opens its own connection as an outside tool would; its exit code.
template <typename F>
int InAnotherProcess(F body) {
    pid_t pid = ::fork();
    if (pid == 0) {
        int code = 99;
        try {
            code = body();
        } catch (...) {
        }
        ::_exit(code);
    }
    int status = 0;
    ::waitpid(pid, &status, 0);
    return WIFEXITED(status) ? WEXITSTATUS(status) : -1;
}

// Whether another process sees a lock of this one anywhere on the file (SQLite locks bytes from 1 GiB on).
bool LockedForOthers(const std::string& path) {
    return InAnotherProcess([&] {
               int fd = ::open(path.c_str(), O_RDONLY | O_CLOEXEC);
               struct flock probe {};
               probe.l_type = F_WRLCK;
               probe.l_whence = SEEK_SET;
               probe.l_start = 0;
               probe.l_len = 0;
               ::fcntl(fd, F_GETLK, &probe);
               return probe.l_type == F_UNLCK ? 0 : 1;
           }) == 1;
}

int Rows(const std::string& db) {
    auto c = OpenSqlite(db);
    auto r = c->Exec("SELECT count(*) FROM t");
    return std::stoi(*r.rows.at(0).at(0));
}

// The pool opens connections while others are in use. Opening one must not drop the locks the others hold on
// the file (POSIX locks go with any close of the file in the process): an outside reader would then take
// itself for the file's only user. Seen under load with `sqlite3 cloud.db .backup` beside the service: saves
// failing with "disk I/O error" and the live file reading as malformed to the outside tool.
TEST(CloudSqliteFile, AnOutsideReaderBesideAGrowingPoolLosesNothing) {
    fs::path dir = fs::temp_directory_path() / ("rc-sqlite-" + std::to_string(::getpid()));
    fs::remove_all(dir);
    fs::create_directories(dir);
    std::string db = (dir / "cloud.db").string();

    auto first = OpenSqlite(db);
    first->Exec("CREATE TABLE t(x INTEGER)");
    first->Exec("INSERT INTO t VALUES (1)");
    auto second = OpenSqlite(db);
    second->Exec("INSERT INTO t VALUES (1)");
    EXPECT_TRUE(LockedForOthers(db)) << "opening a second connection dropped the first one's locks";
    auto third = OpenSqlite(db);
    third->Exec("SELECT count(*) FROM t");
    EXPECT_TRUE(LockedForOthers(db)) << "opening a third connection dropped the others' locks";
    struct stat walBefore {};
    ASSERT_EQ(::stat((db + "-wal").c_str(), &walBefore), 0);

    EXPECT_EQ(InAnotherProcess([&] { return Rows(db); }), 2);

    struct stat walAfter {};
    ASSERT_EQ(::stat((db + "-wal").c_str(), &walAfter), 0) << "the outside reader deleted the service's WAL";
    EXPECT_EQ(walAfter.st_ino, walBefore.st_ino);
    first->Exec("INSERT INTO t VALUES (2)");
    second->Exec("INSERT INTO t VALUES (3)");
    EXPECT_EQ(InAnotherProcess([&] { return Rows(db); }), 4);

    first.reset();
    second.reset();
    third.reset();
    fs::remove_all(dir);
}

}  // namespace
}  // namespace ringcraft::cloud::test
