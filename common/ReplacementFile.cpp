#include "common/ReplacementFile.h"

#include <QFileInfo>

#include <cerrno>
#include <cstdio>
#include <cstring>

namespace suite {

ReplacementFile::ReplacementFile(const QString& target)
    : target_(target)
{
    const QFileInfo fi(target);
    temp_.setFileTemplate(fi.absolutePath() + QStringLiteral("/.") + fi.fileName() + QStringLiteral(".XXXXXX"));
}

ReplacementFile::~ReplacementFile()
{
    if (!committed_)
        discard();
}

bool ReplacementFile::open(QString* error)
{
    if (temp_.isOpen())
        return true;
    if (!temp_.open()) {
        if (error)
            *error = QStringLiteral("%1: cannot be written (%2)").arg(target_, temp_.errorString());
        return false;
    }
    return true;
}

bool ReplacementFile::commit(QString* error)
{
    if (!temp_.isOpen() || committed_) {
        if (error)
            *error = QStringLiteral("%1: nothing to write").arg(target_);
        return false;
    }
    if (!temp_.flush()) {
        if (error)
            *error = QStringLiteral("%1: cannot be written (%2)").arg(target_, temp_.errorString());
        discard();
        return false;
    }
    const QFileInfo fi(target_);
    temp_.setPermissions(fi.exists() ? QFile::permissions(target_)
                                     : QFile::ReadOwner | QFile::WriteOwner | QFile::ReadGroup | QFile::ReadOther);
    if (::rename(QFile::encodeName(temp_.fileName()).constData(), QFile::encodeName(target_).constData()) != 0) {
        if (error)
            *error = QStringLiteral("%1: cannot be written (%2)")
                         .arg(target_, QString::fromLocal8Bit(std::strerror(errno)));
        discard();
        return false;
    }
    temp_.setAutoRemove(false);   // it is the target now
    temp_.close();
    committed_ = true;
    return true;
}

void ReplacementFile::discard()
{
    if (committed_)
        return;
    temp_.close();
    if (!temp_.fileName().isEmpty())
        temp_.remove();
}

QString deviceName(const QIODevice& device)
{
    if (const auto* f = qobject_cast<const QFileDevice*>(&device))
        return f->fileName();
    return QStringLiteral("the data");
}

bool copyBytes(QIODevice& in, QIODevice& out, qint64 count, QString* error)
{
    constexpr qint64 kBlock = qint64(1) << 20;
    QByteArray buf(kBlock, Qt::Uninitialized);
    qint64 left = count;
    while (count < 0 || left > 0) {
        const qint64 want = count < 0 ? kBlock : std::min(kBlock, left);
        const qint64 n = in.read(buf.data(), want);
        if (n < 0 || (n == 0 && count >= 0)) {
            if (error)
                *error = n < 0 ? QStringLiteral("%1: cannot be read (%2)").arg(deviceName(in), in.errorString())
                               : QStringLiteral("%1: ends before the bytes expected").arg(deviceName(in));
            return false;
        }
        if (n == 0)
            return true;
        if (out.write(buf.constData(), n) != n) {
            if (error)
                *error = QStringLiteral("%1: cannot be written (%2)").arg(deviceName(out), out.errorString());
            return false;
        }
        left -= n;
    }
    return true;
}

} // namespace suite
