#pragma once

#include <QByteArray>
#include <QString>
#include <QStringList>
#include <optional>

namespace hc {

// The streams of an OLE compound file (the container of an .xls). Every
// count and chain of the container is checked against the file when it is
// opened: a sector chain that loops, runs outside the file or crosses
// another chain, a directory tree that loops and a stream larger than its
// chain all make the file damaged, so whatever reads it later cannot be led
// round in circles. Only what the .xls reader needs: no writing.
class CompoundFile {
 public:
  explicit CompoundFile(const QByteArray& file);

  // Why the container is broken; empty when it is sound.
  const QString& problem() const { return problem_; }

  // The first stream, in the order of `names`, that the file has (names
  // compared case-insensitively); nullopt when it has none or is broken.
  std::optional<QByteArray> stream(const QStringList& names) const;

 private:
  struct Entry {
    QString name;
    int type = 0;
    quint32 start = 0;
    quint32 size = 0;
    quint32 left = 0;
    quint32 right = 0;
    quint32 child = 0;
  };

  bool check();
  bool fail(const char* problem);
  quint16 u16(qsizetype at) const;
  quint32 u32(qsizetype at) const;
  qsizetype sectorCount() const;
  QByteArrayView sector(quint32 n) const;

  bool readFat();
  bool readDirectory();
  bool checkDirectoryTree();
  bool checkStreams();
  // Follows a chain through `table`, marking each of its sectors in `used`;
  // false when it leaves the table, loops or meets a sector already used.
  bool follow(quint32 start, const QList<quint32>& table, QList<bool>& used,
              QList<quint32>* chain) const;
  QByteArray gather(const QList<quint32>& chain, QByteArrayView area, int size) const;

  const QByteArray& file_;
  QString problem_;
  int sectorSize_ = 512;
  quint32 miniCutoff_ = 4096;
  QList<quint32> fat_;
  QList<bool> usedSectors_;
  QList<quint32> miniFat_;
  QByteArray miniStream_;
  QList<Entry> entries_;
  QList<QList<quint32>> streamChains_;  // by entry; mini sectors for small streams
};

}  // namespace hc
