#pragma once

#include <gtest/gtest.h>

#include <QByteArray>
#include <QDirIterator>
#include <QFile>
#include <QString>
#include <cstdio>
#include <functional>
#include <grp.h>
#include <pwd.h>
#include <sys/wait.h>
#include <unistd.h>

namespace hc::test {

// The user a check runs as when the suite runs as root.
inline const passwd* unprivilegedUser() { return ::getpwnam("nobody"); }

// Hands `folder` and everything in it to `user`.
inline void giveTo(const QString& folder, uid_t uid, gid_t gid) {
  ::chown(QFile::encodeName(folder).constData(), uid, gid);
  QDirIterator it(folder, QDir::AllEntries | QDir::Hidden | QDir::System | QDir::NoDotAndDotDot,
                  QDirIterator::Subdirectories);
  while (it.hasNext()) ::lchown(QFile::encodeName(it.next()).constData(), uid, gid);
}

// Root reads and writes past every file mode, so a check of a permission
// refusal would pass unseen in CI, which runs as root. There the check runs in
// a child process that has given up root for an unprivileged user, with
// `folder` (the check's files) handed to that user first; run as any other
// user, the check runs here as it is. The child's failures are printed as
// usual and fail the test.
inline void runUnprivileged(const QString& folder, const std::function<void()>& check) {
  if (::geteuid() != 0) {
    check();
    return;
  }
  const passwd* user = unprivilegedUser();
  ASSERT_NE(user, nullptr) << "no user nobody to run the check as";
  const uid_t uid = user->pw_uid;
  const gid_t gid = user->pw_gid;
  giveTo(folder, uid, gid);
  std::fflush(nullptr);
  const pid_t child = ::fork();
  ASSERT_GE(child, 0);
  if (child == 0) {
    if (::setgroups(0, nullptr) != 0 || ::setgid(gid) != 0 || ::setuid(uid) != 0) ::_exit(2);
    check();
    std::fflush(nullptr);
    ::_exit(::testing::Test::HasFailure() ? 1 : 0);
  }
  int status = 0;
  ::waitpid(child, &status, 0);
  giveTo(folder, 0, 0);
  ASSERT_TRUE(WIFEXITED(status)) << "the check as user nobody ended abnormally";
  EXPECT_NE(WEXITSTATUS(status), 2) << "could not become user nobody";
  EXPECT_EQ(WEXITSTATUS(status), 0) << "the check failed as user nobody (see above)";
}

}  // namespace hc::test
