// The survey project file (TLX) on arbitrary bytes: the records, the names
// derived from them, and a write and read back of what was read.
#include "fuzz/FuzzSupport.h"

#include "tellurix/project/ProjectFile.h"

#include <cmath>

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size)
{
    const QByteArray bytes(reinterpret_cast<const char*>(data), qsizetype(size));
    const QString path = fuzz::scratchFile(bytes, QStringLiteral("survey.tlx"));
    QString error;
    const std::optional<tlx::ProjectRecords> r = tlx::readProjectRecords(path, &error);
    if (!r) {
        FUZZ_CHECK(!error.isEmpty());
        return 0;
    }
    const QString field = r->field.value_or(QString()), p = r->p.value_or(QString()),
                  s = r->s.value_or(QString()), grid = r->shotGrid.value_or(QString());
    for (const QString& name : {field, p, s, grid}) {
        (void)tlx::proposedProjectPath(name, path);
        (void)tlx::withTlxExtension(name);
        (void)tlx::defaultShotGridPath(name);
        (void)tlx::overwriteBackupPath(name);
        (void)tlx::layerGridPathForProject(name, path);
        (void)tlx::safetyCopyPath(name);
        (void)tlx::folderWithSlash(name);
        (void)tlx::dropLast(name, 4);
    }

    // Written and read back: the same records (those that read as they stand).
    const QString copy = fuzz::scratchFolder() + QStringLiteral("/copy.tlx");
    FUZZ_CHECK(tlx::writeProjectRecords(copy, tlx::projectLines(field, p, s, grid, r->distance)));
    const std::optional<tlx::ProjectRecords> back = tlx::readProjectRecords(copy);
    if (field.trimmed().isEmpty() && p.trimmed().isEmpty() && s.trimmed().isEmpty()
        && grid.trimmed().isEmpty() && !r->distance)
        return 0;   // nothing to read back (blank records in quotes)
    FUZZ_CHECK(back.has_value());
    const std::optional<QString> was[4] = {r->field, r->p, r->s, r->shotGrid};
    const std::optional<QString> now[4] = {back->field, back->p, back->s, back->shotGrid};
    for (int i = 0; i < 4; ++i)
        if (was[i] && tlx::recordText(*was[i]) == *was[i])
            FUZZ_CHECK(now[i] == was[i]);
    if (r->distance && std::isfinite(*r->distance)) {
        FUZZ_CHECK(back->distance.has_value());
        FUZZ_CHECK(std::fabs(*back->distance - *r->distance) <= 1e-14 * std::fabs(*r->distance) + 1e-300);
    }
    return 0;
}
