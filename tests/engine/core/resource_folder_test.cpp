#include <gtest/gtest.h>

#include <QDir>
#include <QFile>
#include <QTemporaryDir>

#include "engine/core/resource_folder.h"

namespace hc {
namespace {

// A program is found in the build tree (resources beside it) or installed under
// a prefix (bin/ and share/heatcharge/ side by side).
TEST(ResourceFolder, BesideTheProgramInTheBuildTreeElseUnderTheInstalledShare) {
  QTemporaryDir root;
  ASSERT_TRUE(root.isValid());
  const QDir r(root.path());
  ASSERT_TRUE(r.mkpath(u"build/bin/resources"_qs));
  ASSERT_TRUE(r.mkpath(u"usr/bin"_qs));
  ASSERT_TRUE(r.mkpath(u"usr/share/heatcharge"_qs));

  EXPECT_EQ(resourceFolderOf(r.filePath(u"build/bin"_qs)), r.filePath(u"build/bin/resources"_qs));
  EXPECT_EQ(resourceFolderOf(r.filePath(u"usr/bin"_qs)), r.filePath(u"usr/share/heatcharge"_qs));
  // A file named like the folder is not the folder.
  ASSERT_TRUE(QFile(r.filePath(u"usr/bin/resources"_qs)).open(QIODevice::WriteOnly));
  EXPECT_EQ(resourceFolderOf(r.filePath(u"usr/bin"_qs)), r.filePath(u"usr/share/heatcharge"_qs));
}

}  // namespace
}  // namespace hc
