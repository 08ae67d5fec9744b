/*
 * Maps a drop of the data tool's icons onto the asset grid to a sort, a filter, a full reset or a
 * refusal. DropFieldAt stands in for the column name when the event carries none, and GridDrop
 * then decides by the kind of drop and that field.
 */
#include "assets/assetdrops.h"

#include "data/sqlcondition.h"

namespace Assets {

// The pixel bands are fixed and do not follow the grid's real column widths. A drop without a
// column under it, at x=500, gives "model" for both order and where drops. Any kind other than
// order or where, including the all icon, gives an empty field.
QString DropFieldAt(::DropKind kind, int x)
{
    switch (kind) {
    case ::DropKind::Order:
        if (x >= 0 && x <= 100) return QStringLiteral("assetnumber");
        if (x >= 101 && x <= 400) return QStringLiteral("assetname");
        if (x >= 401 && x <= 650) return QStringLiteral("model");
        if (x >= 651 && x <= 850) return QStringLiteral("location");
        return QString();
    case ::DropKind::Where:
        if (x >= 401 && x <= 650) return QStringLiteral("model");
        if (x >= 651 && x <= 851) return QStringLiteral("location");
        return QString();
    default:
        return QString();
    }
}

::DropResult GridDrop(const ::DropEvent& e)
{
    // A column named by the event takes precedence, so the pixel bands are only the fallback.
    const QString field = e.column.isEmpty() ? DropFieldAt(e.kind, e.x) : e.column;
    switch (e.kind) {
    case ::DropKind::All:
        return ::DropResult::Clear();
    case ::DropKind::Order:
        if (field == QLatin1String("assetnumber") || field == QLatin1String("assetname") ||
            field == QLatin1String("model") || field == QLatin1String("location"))
            return ::DropResult::Sort(field);
        return ::DropResult::Ignore();
    case ::DropKind::Where: {
        // An invalid value, for example when there is no current row, makes the drop do nothing
        // rather than filter on an empty value.
        const QVariant v = e.value(field);
        if ((field != QLatin1String("model") && field != QLatin1String("location")) || !v.isValid())
            return ::DropResult::Ignore();
        return ::DropResult::Filter(SqlEquals(field, v.toString()));
    }
    default:
        // Every kind not listed above, such as lock and search, is refused rather than ignored.
        return ::DropResult::Refuse();
    }
}

}  // namespace Assets
