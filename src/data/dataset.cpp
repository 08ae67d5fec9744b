/*
 * Keeps the rows of one select in memory and lets windows read, move through, edit, insert and
 * delete them against a database connection. Each read row is packed once into arena bytes and
 * parsed into a QVariant only when a cell is asked for; a row that is written or re-read becomes
 * an overlay of ready values. A dataset may open with only a first batch of rows and read the rest
 * when a move, a count or an insert needs them, and it may follow a master dataset through its
 * signals. Edit and insert fill a buffer that post() writes as UPDATE or INSERT, or that cancel()
 * drops; LookupCache supplies the id-to-text columns.
 */
#include "data/dataset.h"

#include <algorithm>

#include "core/dialogs.h"
#include "core/felles.h"

#include <mysql.h>

#include <QSet>

#include <charconv>
#include <cmath>
#include <cstring>

namespace {

// Maps the server's column type to the kind the dataset parses and shows. YEAR and BIT count as
// integers, and DECIMAL is read as a double like FLOAT and DOUBLE. The BLOB types cover text
// columns too, so the character-set number decides between Blob and Text. Every other type, such
// as VARCHAR, CHAR, ENUM and TIME, is kept as text.
FieldKind kindOf(const MYSQL_FIELD* f)
{
    switch (f->type) {
    case MYSQL_TYPE_TINY: case MYSQL_TYPE_SHORT: case MYSQL_TYPE_LONG: case MYSQL_TYPE_INT24:
    case MYSQL_TYPE_LONGLONG: case MYSQL_TYPE_YEAR: case MYSQL_TYPE_BIT:
        return FieldKind::Integer;
    case MYSQL_TYPE_DECIMAL: case MYSQL_TYPE_NEWDECIMAL: case MYSQL_TYPE_FLOAT: case MYSQL_TYPE_DOUBLE:
        return FieldKind::Float;
    case MYSQL_TYPE_DATETIME: case MYSQL_TYPE_TIMESTAMP:
        return FieldKind::DateTime;
    case MYSQL_TYPE_DATE: case MYSQL_TYPE_NEWDATE:
        return FieldKind::Date;
    case MYSQL_TYPE_TINY_BLOB: case MYSQL_TYPE_MEDIUM_BLOB: case MYSQL_TYPE_LONG_BLOB: case MYSQL_TYPE_BLOB:
        return f->charsetnr == 63 ? FieldKind::Blob : FieldKind::Text;
    default:
        return FieldKind::Text;
    }
}

// Reads n ASCII digits with no check, so callers pass only positions that hold digits: "0042" with
// n 4 gives 42.
int digits(const char* p, int n)
{
    int v = 0;
    for (int i = 0; i < n; ++i) v = v * 10 + (p[i] - '0');
    return v;
}

// Reads the date at fixed positions and the time only when all 19 characters are there, so a
// date-only value gets midnight. A month or day of 0 makes the QDate invalid, and parse then gives
// a null value.
QDateTime parseDateTime(const char* p, size_t len)
{
    // "YYYY-MM-DD hh:mm:ss" as the server sends it
    if (len < 10) return {};
    const QDate d(digits(p, 4), digits(p + 5, 2), digits(p + 8, 2));
    QTime t(0, 0);
    if (len >= 19) t = QTime(digits(p + 11, 2), digits(p + 14, 2), digits(p + 17, 2));
    return QDateTime(d, t);
}

} // namespace

// Used by setValue, asInt and asFloat. Blank or whitespace-only text counts as the number 0 and as
// a success, so clearing a numeric field stores 0 and not NULL.
bool ParseTypedNumber(const QString& text, double& out)
{
    // An emptied field is 0; anything else is read the one way typed
    // numbers are read everywhere (windows, kvarnel-admin).
    if (text.trimmed().isEmpty()) {
        out = 0;
        return true;
    }
    return TryTypedToDouble(text, out);
}

// ---------------------------------------------------------------------------

// Rows whose lookup texts are read together: a screenful and some.
constexpr int kLookupScreen = 200;

// Only keeps the connection and names; nothing is read until the first text, fetch or load. The
// connection must outlive the cache, because every read goes through it.
LookupCache::LookupCache(Connection* conn, QString table, QString keyField, QString textField)
    : conn_(conn), table_(std::move(table)), key_(std::move(keyField)), text_(std::move(textField))
{
}

// Reads every key and text of the table in one select. all_ is set before the query, so fetch asks
// nothing more until invalidate clears it.
bool LookupCache::load()
{
    map_.clear();
    all_ = true;
    auto r = conn_->query(QStringLiteral("SELECT `%1`,`%2` FROM `%3`").arg(key_, text_, table_));
    if (!r) return false;
    map_.reserve(int(r->rowCount()));
    while (r->next()) map_.insert(r->toLongLong(0), r->value(1));
    return true;
}

// Called by readRows after each read of a dataset that uses the cache. Texts changed in the
// meantime are read again, and the count of partial reads starts over.
void LookupCache::invalidate()
{
    map_.clear();
    all_ = false;
    fetches_ = 0;
}

// Reads the texts of keys not held yet in one IN select. Keys already known and repeats are
// skipped: with {5,7,5,9} and 7 known, the select asks for (5,9). The count of partial reads grows
// on each call that gets past all_, also when nothing is asked. On the ninth call since the last
// invalidate the whole table is read instead.
void LookupCache::fetch(const std::vector<qint64>& keys)
{
    if (all_) return;
    if (++fetches_ > 8) {
        load();
        return;
    }
    QString in;
    QSet<qint64> asked;
    for (qint64 k : keys) {
        if (map_.contains(k) || asked.contains(k)) continue;
        asked.insert(k);
        if (!in.isEmpty()) in += QLatin1Char(',');
        in += QString::number(k);
    }
    // Nothing to ask: every key was known or a repeat.
    if (asked.isEmpty()) return;
    auto r = conn_->query(QStringLiteral("SELECT `%1`,`%2` FROM `%3` WHERE `%1` IN (%4)").arg(key_, text_, table_, in));
    if (!r) return;  // asked again next time
    while (r->next()) map_.insert(r->toLongLong(0), r->value(1));
    // A key the server did not return is stored with an empty text, so it is not asked for again
    // until the next invalidate.
    for (qint64 k : asked)
        if (!map_.contains(k)) map_.insert(k, QString());
}

// A single unknown key is fetched alone. When that read fails, map_.value gives an empty text.
QString LookupCache::text(qint64 key)
{
    if (!knows(key)) fetch({key});
    return map_.value(key);
}

// ---------------------------------------------------------------------------

Dataset::Dataset(Connection* conn, QString baseTable, int tableNumber, QObject* parent)
    : QObject(parent), conn_(conn), table_(std::move(baseTable)), number_(tableNumber)
{
}

Dataset::~Dataset() = default;

// Builds a table dataset's select from filter_, the master condition and order_. The filter is put
// in parentheses before the master condition is added, so an OR inside it cannot escape: "a=1 OR
// b=2" with detail field order_id and master value 7 gives "(a=1 OR b=2) AND `order_id`=7". A
// query's own text sql_ is returned as it stands.
QString Dataset::selectText() const
{
    QString where = filter_;
    if (master_) {
        const QString cond = QStringLiteral("`%1`=%2").arg(detailField_).arg(masterValue_);
        where = where.isEmpty() ? cond : "(" + where + ") AND " + cond;
    }
    if (isQuery()) return sql_;
    QString s = "SELECT * FROM `" + table_ + "`";
    if (!where.isEmpty()) s += " WHERE " + where;
    if (!order_.isEmpty()) s += " ORDER BY " + order_;
    return s;
}

// Drops every connection to the old master first, so only one master drives this dataset. A null
// master detaches it. Moving in or re-reading the master re-selects the details, a save passes on
// a new master id, and closing the master closes the details too.
void Dataset::setMaster(Dataset* master, const QString& detailField, const QString& masterField)
{
    if (master_) disconnect(master_, nullptr, this, nullptr);
    master_ = master;
    detailField_ = detailField;
    masterField_ = masterField;
    if (master_) {
        connect(master_, &Dataset::currentChanged, this, &Dataset::masterMoved);
        connect(master_, &Dataset::rowsReset, this, &Dataset::masterMoved);
        // A new master row has its id once it is saved.
        connect(master_, &Dataset::written, this, &Dataset::masterSaved);
        connect(master_, &Dataset::closed, this, &Dataset::close);
    }
}

// Takes the master's key of the current row, or 0 when the master is closed or empty. Nothing
// happens when that value is known already and the details are open. A closed detail dataset only
// notes the value, which its next open uses.
void Dataset::masterMoved()
{
    if (!master_) return;
    const qint64 v = master_->isOpen() && !master_->isEmpty() ? master_->asInt(masterField_) : 0;
    if (masterValueSet_ && v == masterValue_ && isOpen()) return;
    // A pending row belongs to the master row it was made under: it is
    // saved there before the rows of the next master row are read.
    if ((state_ == Edit || state_ == Insert) && !post()) cancel();
    masterValue_ = v;
    masterValueSet_ = true;
    if (isOpen()) open();
}

// Reacts only when the master is back in Browse with a row. This is where a master row that was
// new gets its id after its insert.
void Dataset::masterSaved()
{
    if (!master_ || master_->state() != Browse || master_->isEmpty()) return;
    const qint64 v = master_->asInt(masterField_);
    if (masterValueSet_ && v == masterValue_) return;
    // A row being made under a master row that was new gets that row's id
    // now; otherwise the rows of the saved master row are read.
    if (state_ == Edit || state_ == Insert) {
        masterValue_ = v;
        masterValueSet_ = true;
        return;
    }
    // Not editing: the same path as a move, so the rows of the saved master row are read.
    masterMoved();
}

// Run by insert before a new detail row is made. When the master is inserting, its row is posted
// first. A master key of 0 or less refuses the insert with a message. A key that differs from the
// one the details were read under makes a browsing dataset reopen, so the new row joins the rows
// of the right master row.
bool Dataset::settleMaster()
{
    if (!master_) return true;
    // The master row is saved first, so the new row can carry its id.
    if (master_->state() == Insert && !master_->post()) return false;
    const qint64 v = master_->isOpen() && !master_->isEmpty() ? master_->asInt(masterField_) : 0;
    if (v <= 0) {
        error_ = QStringLiteral("Den nye posten må høre til en lagret post i %1").arg(master_->tableName());
        CurrentDialogs()->ShowMessage(error_, QStringLiteral("Feil"));
        return false;
    }
    if (!masterValueSet_ || v != masterValue_) {
        masterValue_ = v;
        masterValueSet_ = true;
        if (state_ == Browse) return open();
    }
    return true;
}

// Lookup columns are added by buildFields after the stored ones. One added while the dataset is
// open appears only after the next open.
void Dataset::addLookupField(const QString& name, const QString& keyField, std::shared_ptr<LookupCache> cache)
{
    lookups_.push_back({name, keyField, std::move(cache)});
}

// Kept under the lower-case name so the format is applied again each time the fields are rebuilt.
// A field that exists already takes it at once.
void Dataset::setDisplayFormat(const QString& field, const QString& format)
{
    formats_.insert(field.toLower(), format);
    const int c = fieldIndex(field);
    if (c >= 0) fields_[size_t(c)].displayFormat = format;
}

// Rebuilds the field list from the result's metadata: stored columns first, numbered as the server
// sent them, then the lookup columns. storedFields_ marks the boundary that every other method
// checks. The caches of insert defaults, the RETURNING list and the quoted names are cleared
// because the columns may have changed.
void Dataset::buildFields(Result& res)
{
    fields_.clear();
    index_.clear();
    latinIndex_.clear();
    MYSQL_RES* r = res.handle();
    const unsigned n = r ? mysql_num_fields(r) : 0;
    MYSQL_FIELD* fs = r ? mysql_fetch_fields(r) : nullptr;
    fields_.reserve(n + lookups_.size());
    for (unsigned i = 0; i < n; ++i) {
        const MYSQL_FIELD* f = &fs[i];
        FieldInfo fi;
        fi.name = QString::fromUtf8(f->name);
        fi.table = QString::fromUtf8(f->org_table);
        fi.kind = kindOf(f);
        fi.primaryKey = (f->flags & PRI_KEY_FLAG) != 0;
        // A column counts as the table's own only when it comes from a table and is not renamed by
        // an alias. An expression reports no table.
        fi.ownColumn = !fi.table.isEmpty() && qstrcmp(f->name, f->org_name) == 0;
        // Marks the types whose stored value reads back as the text that was sent: integers,
        // DOUBLE, VARCHAR and the BLOB or TEXT types, but not ENUM or SET. Dates, DECIMAL, FLOAT
        // and CHAR stay unmarked, and planReturning asks the server for them.
        switch (f->type) {
        case MYSQL_TYPE_TINY: case MYSQL_TYPE_SHORT: case MYSQL_TYPE_LONG: case MYSQL_TYPE_INT24:
        case MYSQL_TYPE_LONGLONG: case MYSQL_TYPE_DOUBLE: case MYSQL_TYPE_VAR_STRING: case MYSQL_TYPE_VARCHAR:
        case MYSQL_TYPE_TINY_BLOB: case MYSQL_TYPE_MEDIUM_BLOB: case MYSQL_TYPE_LONG_BLOB: case MYSQL_TYPE_BLOB:
            fi.storedAsSent = (f->flags & (ENUM_FLAG | SET_FLAG)) == 0;
            break;
        default:
            break;
        }
        if (fi.kind == FieldKind::Text && (f->type == MYSQL_TYPE_VAR_STRING || f->type == MYSQL_TYPE_STRING ||
                                           f->type == MYSQL_TYPE_VARCHAR)) {
            // The reported length is in bytes of the result character set.
            MY_CHARSET_INFO cs;
            mysql_get_character_set_info(conn_->handle(), &cs);
            // A VARCHAR(50) in a character set of at most 4 bytes reports 200 bytes and gives 50
            // characters. A maximum of 0 is taken as 4.
            const unsigned mb = cs.mbmaxlen ? cs.mbmaxlen : 4;
            fi.maxChars = int(f->length / mb);
        }
        fi.displayFormat = formats_.value(fi.name.toLower());
        // Indexed before the push, so the index is the column's position in fields_.
        indexField(fi.name, int(fields_.size()));
        fields_.push_back(std::move(fi));
    }
    storedFields_ = int(fields_.size());
    insertDefaults_.clear();
    insertDefaultsKnown_ = false;
    returnKey_.clear();
    returnList_.clear();
    returnDefaulted_.clear();
    quotedNames_.clear();
    // Lookup columns have no table and no bytes of their own. lookupKey is the stored column whose
    // id they show, or -1 when the key field is not in the select.
    for (const auto& l : lookups_) {
        FieldInfo fi;
        fi.name = l.name;
        fi.kind = FieldKind::Text;
        fi.lookupKey = fieldIndex(l.key);
        fi.lookup = l.cache;
        fi.displayFormat = formats_.value(fi.name.toLower());
        indexField(fi.name, int(fields_.size()));
        fields_.push_back(std::move(fi));
    }
}

// Rounds the size up to even: 7 bytes take 8. When the block is full, a new one of at least 1 MiB
// is started, or of the request's own size when that is larger, and the rest of the old block
// stays unused. Blocks are never moved, so every pointer handed out stays valid until clear().
unsigned char* Dataset::RowArena::alloc(size_t n)
{
    n = (n + 1) & ~size_t(1);  // two-byte alignment keeps the low bit free
    if (used_ + n > cap_) {
        cap_ = std::max<size_t>(n, 1 << 20);
        blocks_.push_back(std::make_unique<unsigned char[]>(cap_));
        used_ = 0;
    }
    unsigned char* p = blocks_.back().get() + used_;
    used_ += n;
    total_ += n;
    return p;
}

void Dataset::RowArena::clear()
{
    // Frees every row at once. Any RowRef into the arena must be dropped before this, which
    // readRows and close do by clearing rows_ first.
    blocks_.clear();
    used_ = cap_ = total_ = 0;
}

// Packs each result row into the arena. The layout is a two-byte header size, then one length
// entry per column, then the column bytes back to back. An entry is 0xFF for NULL, the length
// itself below 0xFE, or 0xFE followed by four bytes of length. Three columns "12", NULL and "abc"
// give a header of 2+1+1+1 = 5 and five data bytes, 10 in all.
bool Dataset::readRows(Result& res, bool streamed)
{
    rows_.clear();
    overlays_.clear();
    arena_.clear();
    buildFields(res);
    const int n = storedFields_;
    while (res.next()) {
        size_t header = 2, data = 0;
        for (int c = 0; c < n; ++c) {
            if (res.isNull(c)) {
                header += 1;
            } else {
                // Values of 254 bytes or more take the five-byte entry.
                header += res.length(c) < 0xFE ? 1 : 5;
                data += res.length(c);
            }
        }
        unsigned char* p = arena_.alloc(header + data);
        // The header size is written low byte first. rawCell reads it back the same way to find
        // where the data starts.
        p[0] = (unsigned char)(header & 0xFF);
        p[1] = (unsigned char)(header >> 8);
        unsigned char* h = p + 2;
        unsigned char* d = p + header;
        for (int c = 0; c < n; ++c) {
            if (res.isNull(c)) {
                *h++ = 0xFF;
                continue;
            }
            const size_t l = res.length(c);
            if (l < 0xFE) {
                *h++ = (unsigned char)l;
            } else {
                *h++ = 0xFE;
                const std::uint32_t l32 = std::uint32_t(l);
                std::memcpy(h, &l32, 4);
                h += 4;
            }
            std::memcpy(d, res.rawData(c), l);
            d += l;
        }
        rows_.push_back(RowRef{reinterpret_cast<std::uintptr_t>(p)});
    }
    // A new read may show ids whose texts changed since, so every lookup cache used by this
    // dataset starts over.
    for (auto& f : fields_)
        if (f.lookup) f.lookup->invalidate();
    // A streamed result can fail partway, with the rows read so far kept. The connection tells
    // whether the fetch broke off, and the open or refresh then fails.
    return !streamed || !conn_->fetchFailed();
}

// Builds the statement, reads the rows streamed from the server, and leaves the state and signals
// to finishOpen. A query that fails gives a null result, which finishOpen handles as a failure.
bool Dataset::open()
{
    const QString sql = openStatement();
    auto res = conn_->queryUnbuffered(sql);
    return finishOpen(res.get(), true);
}

// A pending edit or insert is cancelled here, unlike refresh, which posts it. On the first open
// the master's key is taken as it stands.
QString Dataset::openStatement()
{
    if (state_ == Edit || state_ == Insert) cancel();
    if (master_ && !masterValueSet_) {
        masterValue_ = master_->isOpen() && !master_->isEmpty() ? master_->asInt(masterField_) : 0;
        masterValueSet_ = true;
    }
    // Only the first batch now when the select has no limit of its own.
    const QString sql = selectText();
    // The LIMIT test is a plain text search, so the word anywhere in the select disables batching.
    // With firstBatch_ 100 the select gets LIMIT 101; the 101st row only shows that more rows
    // follow.
    openLimited_ = firstBatch_ > 0 && !sql.contains(QLatin1String("LIMIT"), Qt::CaseInsensitive);
    return openLimited_ ? sql + QStringLiteral(" LIMIT %1").arg(firstBatch_ + 1) : sql;
}

// For a result read elsewhere, as part of a batch. It is not streamed, so finishOpen does not ask
// the connection whether a fetch broke off.
bool Dataset::openFrom(std::unique_ptr<Result> res)
{
    if (!res) {
        // The batch left this one's error on the connection, or a later one's.
        error_ = conn_->lastError();
        close();
        return false;
    }
    return finishOpen(res.get(), false);
}

// On failure the dataset is closed, with the connection's error kept in error_. On success the
// order of signals is rowsReset (unless views are disabled), opened, currentChanged on the first
// row or -1, then stateChanged.
bool Dataset::finishOpen(Result* res, bool streamed)
{
    if (!res || !readRows(*res, streamed)) {
        error_ = conn_->lastError();
        close();
        return false;
    }
    complete_ = !openLimited_ || int(rows_.size()) <= firstBatch_;
    // With 101 rows read under LIMIT 101, only 100 are kept and complete_ stays false.
    if (!complete_) rows_.pop_back();  // the extra row only told that more follow
    fromEnd_ = false;
    error_.clear();
    state_ = Browse;
    cur_ = -1;
    if (!disabled_) emit rowsReset();
    emit opened();
    setCurrent(rows_.empty() ? -1 : 0, true);
    emit stateChanged(state_);
    return true;
}

// Closing a closed dataset does nothing, so closed is not sent twice. The closed signal closes
// every detail dataset connected by setMaster.
void Dataset::close()
{
    if (state_ == Inactive) return;
    rows_.clear();
    overlays_.clear();
    arena_.clear();
    cur_ = -1;
    bof_ = eof_ = true;
    buf_.clear();
    state_ = Inactive;
    fromEnd_ = false;
    complete_ = true;
    if (!disabled_) emit rowsReset();
    emit closed();
    emit stateChanged(state_);
}

// The base table can change only while the dataset is closed and only to a non-empty name.
bool Dataset::setTableName(const QString& table)
{
    if (state_ != Inactive || table.isEmpty()) return false;
    table_ = table;
    return true;
}

// Re-reads the current row by id, starting from its present values. Columns the re-read does not
// supply, such as a query's joined columns, keep what they held. The row becomes an overlay. No
// current row, or a pending edit, returns false.
bool Dataset::refreshRow()
{
    if (state_ != Browse || cur_ < 0) return false;
    const qint64 id = currentId();
    std::vector<QVariant> vals(static_cast<size_t>(storedFields_));
    for (int c = 0; c < storedFields_; ++c) vals[size_t(c)] = stored(rows_[size_t(cur_)], c);
    if (!rereadRow(id, vals)) return false;
    overlayOf(rows_[size_t(cur_)]) = std::move(vals);
    if (!disabled_) emit rowChanged(cur_);
    return true;
}

// Opens a closed dataset. Otherwise a pending edit is posted first, and a failed post stops the
// refresh. A dataset read whole is read whole again; one read in part gets only its first batch
// again. When the query fails the rows stay as they were; when the read fails partway the dataset
// is closed.
bool Dataset::refresh()
{
    if (!isOpen()) return open();
    if (!checkBrowse()) return false;
    const qint64 id = currentId();
    const int oldRow = cur_;
    const QString sql = selectText();
    const bool limited = !complete_ && !sql.contains(QLatin1String("LIMIT"), Qt::CaseInsensitive);
    auto res = conn_->queryUnbuffered(limited ? sql + QStringLiteral(" LIMIT %1").arg(firstBatch_ + 1) : sql);
    if (!res) {
        error_ = conn_->lastError();
        return false;
    }
    if (!readRows(*res)) {
        error_ = conn_->lastError();
        close();
        return false;
    }
    complete_ = !limited || int(rows_.size()) <= firstBatch_;
    if (!complete_) rows_.pop_back();
    fromEnd_ = false;
    cur_ = -1;
    if (!disabled_) emit rowsReset();
    int row = rowOfId(id);
    // The current record is found again by id. When its id lies beyond the first batch, the rest
    // is read so the position holds.
    if (row < 0 && id > 0 && !complete_ && fetchRest()) row = rowOfId(id);
    // A re-read list always stands on a row when it has any, also after a
    // select that found nothing left it without one.
    if (row < 0 && loadedCount() > 0) row = qBound(0, oldRow, loadedCount() - 1);
    setCurrent(row, true);
    return true;
}

namespace {
// The order clause the other way round: every term's direction turned.
// Terms are split at the commas outside parentheses.
QString reversedOrder(const QString& order)
{
    QStringList terms;
    int depth = 0;
    QString cur;
    for (QChar ch : order) {
        if (ch == '(') ++depth;
        if (ch == ')') --depth;
        if (ch == ',' && depth == 0) {
            terms << cur.trimmed();
            cur.clear();
        } else {
            cur += ch;
        }
    }
    terms << cur.trimmed();
    // Turns each term's direction: "name, FIELD(x,1,2) ASC, id DESC" gives "name DESC,FIELD(x,1,2)
    // DESC,id". Terms with no direction count as ascending, and the commas inside FIELD stay
    // within their term.
    for (QString& t : terms) {
        if (t.endsWith(QLatin1String(" DESC"), Qt::CaseInsensitive)) t.chop(5);
        else if (t.endsWith(QLatin1String(" ASC"), Qt::CaseInsensitive)) t = t.left(t.size() - 4) + QStringLiteral(" DESC");
        else t += QStringLiteral(" DESC");
    }
    return terms.join(',');
}
} // namespace

// Shows the last rows of a long ordered table without reading the ones before them. Queries,
// selects without an order and unbatched datasets are read whole and moved to the end. A pending
// edit is posted first, and a failed post stops here.
bool Dataset::openAtEnd()
{
    if (isQuery() || order_.trimmed().isEmpty() || firstBatch_ <= 0) {
        if (!(isOpen() ? refresh() : open())) return false;
        last();
        return true;
    }
    if (state_ == Edit || state_ == Insert) {
        if (!post()) return false;
    }
    if (master_ && !masterValueSet_) {
        masterValue_ = master_->isOpen() && !master_->isEmpty() ? master_->asInt(masterField_) : 0;
        masterValueSet_ = true;
    }
    // The last rows, newest first, then put back in the list's order.
    QString sql = selectText();
    // Relies on a table dataset's select ending with its order text, as selectText builds it, so
    // the text can be cut off and the reversed order put in its place.
    sql.chop(order_.size());
    sql += reversedOrder(order_) + QStringLiteral(" LIMIT %1").arg(firstBatch_ + 1);
    auto res = conn_->queryUnbuffered(sql);
    if (!res || !readRows(*res)) {
        error_ = conn_->lastError();
        close();
        return false;
    }
    // For 1000 rows and firstBatch_ 100, the 101 newest are read in reverse. The last one read is
    // dropped, and the rest are turned back into list order, giving rows 901 to 1000 with fromEnd_
    // set to show that rows lie before them.
    complete_ = int(rows_.size()) <= firstBatch_;
    if (!complete_) rows_.pop_back();
    std::reverse(rows_.begin(), rows_.end());
    fromEnd_ = !complete_;
    error_.clear();
    const bool wasOpen = state_ != Inactive;
    state_ = Browse;
    cur_ = -1;
    if (!disabled_) emit rowsReset();
    // opened and stateChanged are sent only when the dataset was closed; a re-read at the end is
    // only a reset for the views.
    if (!wasOpen) emit opened();
    setCurrent(rows_.empty() ? -1 : loadedCount() - 1, true);
    eof_ = true;
    if (!wasOpen) emit stateChanged(state_);
    return true;
}

// Looks only at the loaded rows, one by one. It gives -1 without an id column or for an id of 0 or
// less.
int Dataset::rowOfId(qint64 id) const
{
    const int idCol = fieldIndex(QStringLiteral("id"));
    if (idCol < 0 || id <= 0) return -1;
    for (int i = 0; i < loadedCount(); ++i)
        if (rowValue(i, idCol).toLongLong() == id) return i;
    return -1;
}

// Reads the whole select again once only part of it is loaded; a complete or closed dataset
// returns true at once. Rows already shown keep their numbers when the first batch was read from
// the front. After a batch from the end, the old rows move down by the number of rows added before
// them.
bool Dataset::fetchRest()
{
    if (complete_ || state_ == Inactive) return true;
    // The whole select again; the current record keeps its place by id, and
    // a pending edit (its own buffer) is left as it is.
    const qint64 id = cur_ >= 0 && cur_ < loadedCount() ? rowValue(cur_, fieldIndex(QStringLiteral("id"))).toLongLong() : 0;
    const int oldRow = cur_;
    const int oldLoaded = loadedCount();
    auto res = conn_->queryUnbuffered(selectText());
    if (!res) {
        error_ = conn_->lastError();
        return false;
    }
    if (!readRows(*res)) {
        error_ = conn_->lastError();
        // Marked complete even though the read failed, so later calls return at once instead of
        // reading again.
        complete_ = true;
        return false;
    }
    complete_ = true;
    const bool before = fromEnd_;
    fromEnd_ = false;
    int row = rowOfId(id);
    // When the current record's id is gone and the rows came from the end, the old position is
    // shifted by the rows added before it: 100 loaded, row 40, now 1000 rows gives 1000 - 100 + 40
    // = 940. Otherwise the old row number is kept within the new count.
    if (row < 0) row = before ? loadedCount() - oldLoaded + oldRow : qMin(oldRow, loadedCount() - 1);
    row = qMin(row, loadedCount() - 1);
    cur_ = row;
    bof_ = row <= 0;
    eof_ = row < 0 || row >= loadedCount() - 1;
    if (!disabled_) {
        // Views keep their place: the new rows are added after the shown ones
        // (which are told to repaint, in case others changed them meanwhile).
        // Rows read before the last batch change every row's number.
        if (!before && loadedCount() >= oldLoaded && oldLoaded > 0) {
            if (loadedCount() > oldLoaded) emit rowsAppended(oldLoaded, loadedCount() - 1);
            for (int r = 0; r < oldLoaded; ++r) emit rowChanged(r);
        } else {
            emit rowsReset();
        }
        emit currentChanged(cur_);
    }
    return true;
}

int Dataset::recordCount() const
{
    // Counting a dataset that is read only in part reads the whole select, so callers that only
    // need the loaded rows use loadedCount.
    if (!complete_) const_cast<Dataset*>(this)->fetchRest();
    return int(rows_.size());
}

// --- Moving ----------------------------------------------------------------

bool Dataset::checkBrowse()
{
    // Every move goes through here. A pending edit or insert is posted, and the move does not
    // happen when the post fails.
    if (state_ == Edit || state_ == Insert) return post();
    return true;
}

// eof_ is set only where the list is known to end: when every row is loaded, or when the batch
// came from the end. With 100 rows of a longer select loaded, row 99 is not at the end.
void Dataset::setCurrent(int row, bool force)
{
    if (row == cur_ && !force) return;
    cur_ = row;
    bof_ = row <= 0;
    eof_ = row < 0 || ((complete_ || fromEnd_) && row >= loadedCount() - 1);
    emitCurrent();
}

void Dataset::emitCurrent()
{
    // While views are disabled, a move changes cur_ without telling them; enableControls sends the
    // position once at the end.
    if (!disabled_) emit currentChanged(cur_);
}

void Dataset::first()
{
    if (!checkBrowse()) return;
    // bof_ is set even when there are no rows.
    setCurrent(rows_.empty() ? -1 : 0);
    bof_ = true;
}

void Dataset::last()
{
    if (!checkBrowse()) return;
    // Read from the end, the last row is read already.
    setCurrent((fromEnd_ ? loadedCount() : recordCount()) - 1);
    eof_ = true;
}

void Dataset::next()
{
    if (!checkBrowse()) return;
    // Rows not read yet are read only when the step needs them.
    if (cur_ + 1 < loadedCount() || (!fromEnd_ && cur_ + 1 < recordCount())) setCurrent(cur_ + 1);
    else eof_ = true;
}

void Dataset::prior()
{
    if (!checkBrowse()) return;
    // Before the last batch lie the rows not read yet.
    if (cur_ == 0 && fromEnd_ && !fetchRest()) return;
    if (cur_ > 0) setCurrent(cur_ - 1);
    else bof_ = true;
}

bool Dataset::moveTo(int row)
{
    // A row past the loaded ones makes recordCount read the rest before the bound is checked
    // again.
    if (row < 0 || (row >= loadedCount() && row >= recordCount())) return false;
    if (!checkBrowse()) return false;
    setCurrent(row);
    return true;
}

// Finds the first row matching the value and moves to it, reading the rest of the select when
// needed. Text matches ignore case, and partial matches the start only. An integer field matches
// on the number, and NULL matches nothing. Other kinds match on equal values or equal texts. The
// move posts a pending edit and fails when that post fails.
bool Dataset::locate(const QString& field, const QVariant& value, bool partial)
{
    const int col = fieldIndex(field);
    if (col < 0 || !isOpen()) return false;
    const bool text = fields_[size_t(col)].kind == FieldKind::Text;
    const QString want = value.toString();
    for (int i = 0; i < recordCount(); ++i) {
        const QVariant v = rowValue(i, col);
        bool hit;
        if (text) {
            const QString s = v.toString();
            hit = partial ? s.startsWith(want, Qt::CaseInsensitive) : s.compare(want, Qt::CaseInsensitive) == 0;
        } else if (fields_[size_t(col)].kind == FieldKind::Integer) {
            hit = !v.isNull() && v.toLongLong() == value.toLongLong();
        } else {
            hit = v == value || v.toString() == want;
        }
        if (hit) return moveTo(i);
    }
    return false;
}

// Counted, so nested calls need as many enableControls. Only the row and position signals meant
// for views are held back; opened, closed, stateChanged and written still go out.
void Dataset::disableControls() { ++disabled_; }

void Dataset::enableControls()
{
    // The last enable sends a full reset and the current position, since the views missed every
    // change made in between.
    if (disabled_ > 0 && --disabled_ == 0) {
        emit rowsReset();
        emit currentChanged(cur_);
    }
}

// --- Fields ----------------------------------------------------------------

int Dataset::fieldIndex(FieldName name) const
{
    // Names are kept in lower case; most callers already write them so,
    // and are found without making a lower-case copy.
    if (name.isLatin()) {
        // A Latin-1 name is first looked up as given. latinIndex_ holds both the lower-case and
        // the as-read spelling. Then the exact text is tried, then its lower-case form; -1 when
        // none matches.
        const QLatin1String l = name.latin();
        const auto it = latinIndex_.constFind(QByteArray::fromRawData(l.data(), l.size()));
        if (it != latinIndex_.constEnd()) return *it;
    }
    const QString text = name.toString();
    if (const auto it = index_.constFind(text); it != index_.constEnd()) return *it;
    return index_.value(text.toLower(), -1);
}

void Dataset::indexField(const QString& name, int col)
{
    // A second column with the same lower-case name, as a join can give, overwrites the first, so
    // the name finds the later column.
    index_.insert(name.toLower(), col);
    latinIndex_.insert(name.toLower().toUtf8(), col);
    latinIndex_.insert(name.toUtf8(), col);
}

// Turns a cell's bytes into the field kind's value. No bytes means NULL. Number texts that
// from_chars cannot read give 0. A date the server sends that QDate rejects becomes NULL.
QVariant Dataset::parse(int col, const char* p, size_t len) const
{
    if (!p) return {};
    switch (fields_[size_t(col)].kind) {
    case FieldKind::Integer: {
        qlonglong v = 0;
        std::from_chars(p, p + len, v);
        return v;
    }
    case FieldKind::Float: {
        double v = 0;
        std::from_chars(p, p + len, v);
        return v;
    }
    case FieldKind::DateTime: {
        QDateTime d = parseDateTime(p, len);
        return d.isValid() ? QVariant(d) : QVariant();
    }
    case FieldKind::Date: {
        QDateTime d = parseDateTime(p, len);
        return d.isValid() ? QVariant(d.date()) : QVariant();
    }
    case FieldKind::Blob:
        return QByteArray(p, qsizetype(len));
    case FieldKind::Text:
        return Utf8Text(p, qsizetype(len));
    }
    return {};
}

// Finds out once which of the base table's columns have a known default, so an insert need not ask
// the server for them. Inside a transaction nothing is asked and the defaults stay unknown, to be
// asked at the next insert outside one. An entry stays empty when its default is not known. A
// column whose default is NULL holds a null value.
void Dataset::learnInsertDefaults()
{
    if (insertDefaultsKnown_) return;
    insertDefaults_.assign(size_t(storedFields_), std::nullopt);
    // Asked outside transactions only: inside one the question would be a
    // statement of the caller's transaction, between its own.
    if (conn_->inTransaction()) return;
    insertDefaultsKnown_ = true;
    returnKey_.clear();
    const Connection::ColumnDefaults& defs = conn_->columnDefaults(table_);
    for (int c = 0; c < storedFields_; ++c) {
        const FieldInfo& f = fields_[size_t(c)];
        if (!f.ownColumn || f.primaryKey || (!f.table.isEmpty() && f.table != table_)) continue;
        // Numbers and texts stored as they are written; dates, CHAR and
        // ENUM columns are read back as the server keeps them.
        const bool plainKind = f.kind == FieldKind::Integer || f.kind == FieldKind::Float ||
                               (f.kind == FieldKind::Text && f.storedAsSent);
        const auto it = defs.constFind(f.name.toLower());
        if (!plainKind || it == defs.constEnd()) continue;
        const std::optional<QByteArray>& v = *it;
        insertDefaults_[size_t(c)] = v ? parse(c, v->constData(), size_t(v->size())) : QVariant();
    }
}

// Columns past the stored ones are lookups: their text comes from the cache by the stored key of
// the same row. An overlay row gives its held value. A packed row is parsed again on every call;
// nothing is cached.
QVariant Dataset::stored(const RowRef& r, int col) const
{
    if (col >= storedFields_) {
        const FieldInfo& f = fields_[size_t(col)];
        if (!f.lookup || f.lookupKey < 0) return {};
        return f.lookup->text(stored(r, f.lookupKey).toLongLong());
    }
    if (r.isOverlay()) return overlays_[size_t(r.overlay())][size_t(col)];
    const char* data = nullptr;
    size_t len = 0;
    if (!rawCell(r, col, data, len)) return {};
    return parse(col, data, len);
}

// The caller passes a stored column that exists, since the walk stops only at col. In the
// three-column example of readRows, "abc" in column 2 starts after the 5 header bytes plus 2 data
// bytes for "12" and 0 for the NULL. False for NULL.
bool Dataset::rawCell(const RowRef& r, int col, const char*& data, size_t& len) const
{
    const unsigned char* p = r.packed();
    if (!p) return false;
    // Walk the column lengths up to col to find where its value starts.
    const size_t header = size_t(p[0]) | (size_t(p[1]) << 8);
    const unsigned char* h = p + 2;
    size_t offset = 0;
    for (int c = 0;; ++c) {
        size_t l;
        bool null = false;
        if (*h == 0xFF) {
            null = true;
            l = 0;
            h += 1;
        } else if (*h == 0xFE) {
            std::uint32_t l32;
            std::memcpy(&l32, h + 1, 4);
            l = l32;
            h += 5;
        } else {
            l = *h;
            h += 1;
        }
        if (c == col) {
            if (null) return false;
            data = reinterpret_cast<const char*>(p + header + offset);
            len = l;
            return true;
        }
        offset += l;
    }
}

namespace {

// True for an empty range as well; the callers always pass 2 or 4 characters.
bool allDigits(const char* p, size_t n)
{
    for (size_t i = 0; i < n; ++i)
        if (p[i] < '0' || p[i] > '9') return false;
    return true;
}

// "dd.MM.yyyy" (and " HH:mm" when withTime) from the server's
// "YYYY-MM-DD[ hh:mm:ss]"; false when the text is not a valid date the way
// the general path would show it (zero dates, odd texts).
bool serverDateToText(const char* p, size_t len, bool withTime, QString& out)
{
    // Builds the text from the server's "YYYY-MM-DD hh:mm:ss" by moving characters: it becomes
    // "DD.MM.YYYY hh:mm", with the seconds dropped. A date alone gives 00:00 when a time is
    // wanted. Lengths 11 to 15 are refused, and so are any date QDate rejects and hours above 23
    // or minutes above 59. The caller then falls back to the general path.
    if (len < 10 || p[4] != '-' || p[7] != '-' || !allDigits(p, 4) || !allDigits(p + 5, 2) || !allDigits(p + 8, 2))
        return false;
    const int y = (p[0] - '0') * 1000 + (p[1] - '0') * 100 + (p[2] - '0') * 10 + (p[3] - '0');
    const int m = (p[5] - '0') * 10 + (p[6] - '0');
    const int d = (p[8] - '0') * 10 + (p[9] - '0');
    if (!QDate::isValid(y, m, d)) return false;
    char16_t buf[16] = {char16_t(p[8]), char16_t(p[9]), u'.', char16_t(p[5]), char16_t(p[6]), u'.',
                        char16_t(p[0]), char16_t(p[1]),  char16_t(p[2]), char16_t(p[3])};
    qsizetype n = 10;
    if (withTime) {
        char16_t hh[2] = {u'0', u'0'}, mm[2] = {u'0', u'0'};
        if (len >= 16) {
            if (p[10] != ' ' || p[13] != ':' || !allDigits(p + 11, 2) || !allDigits(p + 14, 2)) return false;
            const int h = (p[11] - '0') * 10 + (p[12] - '0');
            const int mi = (p[14] - '0') * 10 + (p[15] - '0');
            if (h > 23 || mi > 59) return false;
            hh[0] = char16_t(p[11]);
            hh[1] = char16_t(p[12]);
            mm[0] = char16_t(p[14]);
            mm[1] = char16_t(p[15]);
        } else if (len != 10) {
            return false;
        }
        buf[n++] = u' ';
        buf[n++] = hh[0];
        buf[n++] = hh[1];
        buf[n++] = u':';
        buf[n++] = mm[0];
        buf[n++] = mm[1];
    }
    out = QString(reinterpret_cast<const QChar*>(buf), n);
    return true;
}

} // namespace

// The byte-level twin of the general formatting in displayText, and it must give the same texts.
// False sends a cell to the general path: custom date formats, and dates serverDateToText refuses.
// Float decimals come from the digits after the format's point: "0.000" gives 3.
bool Dataset::fastDisplay(const FieldInfo& f, const char* p, size_t len, QString& out) const
{
    const QString& fmt = f.displayFormat;
    switch (f.kind) {
    case FieldKind::Text:
        out = Utf8Text(p, qsizetype(len));
        return true;
    case FieldKind::Integer: {
        qlonglong v = 0;
        std::from_chars(p, p + len, v);
        out = fmt.contains(QLatin1Char('#')) ? NorNum(double(v), 0) : QString::number(v);
        return true;
    }
    case FieldKind::Float: {
        double v = 0;
        std::from_chars(p, p + len, v);
        if (fmt.isEmpty()) {
            out = NorNum(v, 2);
            return true;
        }
        const qsizetype dot = fmt.indexOf(QLatin1Char('.'));
        out = NorNum(v, dot < 0 ? 0 : int(fmt.size() - dot - 1));
        // Without '#' in the format, any spaces NorNum puts in are taken out.
        if (!fmt.contains(QLatin1Char('#'))) out.remove(QLatin1Char(' '));
        return true;
    }
    case FieldKind::DateTime:
        if (fmt.isEmpty()) return serverDateToText(p, len, true, out);
        if (fmt == QLatin1String("dd.MM.yyyy")) return serverDateToText(p, len, false, out);
        return false;
    case FieldKind::Date:
        if (fmt.isEmpty() || fmt == QLatin1String("dd.MM.yyyy")) return serverDateToText(p, len, false, out);
        return false;
    case FieldKind::Blob:
        out = QStringLiteral("(data)");
        return true;
    }
    return false;
}

// NULL for a row or column out of range. Lookup columns show a screenful at a time: for row 50
// with 120 loaded rows, the keys of rows 50 to 119 are passed at once, and fetch skips those
// already known.
QVariant Dataset::rowValue(int row, int col) const
{
    if (row < 0 || row >= loadedCount() || col < 0 || col >= fieldCount()) return {};
    if (col >= storedFields_) {
        // A lookup column: the texts of a screenful of rows from here are
        // read together, not the whole register they come from.
        const FieldInfo& f = fields_[size_t(col)];
        if (!f.lookup || f.lookupKey < 0) return {};
        const qint64 key = stored(rows_[size_t(row)], f.lookupKey).toLongLong();
        if (!f.lookup->knows(key)) {
            std::vector<qint64> keys{key};
            const int end = std::min(loadedCount(), row + kLookupScreen);
            for (int r = row + 1; r < end; ++r) keys.push_back(stored(rows_[size_t(r)], f.lookupKey).toLongLong());
            f.lookup->fetch(keys);
        }
        return f.lookup->text(key);
    }
    return stored(rows_[size_t(row)], col);
}

// While editing or inserting, stored columns come from the buffer. A lookup column follows the
// buffer's key, so a changed id shows its new text at once. Otherwise the current row is read, and
// no current row gives NULL.
QVariant Dataset::value(int col) const
{
    if (col < 0 || col >= fieldCount()) return {};
    if ((state_ == Edit || state_ == Insert) && col < storedFields_) return buf_[size_t(col)];
    if ((state_ == Edit || state_ == Insert) && fields_[size_t(col)].lookup) {
        const FieldInfo& f = fields_[size_t(col)];
        return f.lookupKey >= 0 ? f.lookup->text(buf_[size_t(f.lookupKey)].toLongLong()) : QVariant();
    }
    return rowValue(cur_, col);
}

QVariant Dataset::value(FieldName name) const { return value(fieldIndex(name)); }

// Doubles go through SqlNum, not the display format. Dates use fixed patterns, whatever
// displayFormat says.
QString Dataset::asString(FieldName name) const
{
    const QVariant v = value(name);
    switch (v.typeId()) {
    case QMetaType::Double: return SqlNum(v.toDouble());
    case QMetaType::QDateTime: return v.toDateTime().toString(QStringLiteral("dd.MM.yyyy HH:mm:ss"));
    case QMetaType::QDate: return v.toDate().toString(QStringLiteral("dd.MM.yyyy"));
    default: return v.toString();
    }
}

// Doubles round to the nearest integer, halves away from zero: 2.5 gives 3. Text is read as a
// typed number, and text that cannot be read gives 0.
qint64 Dataset::asInt(FieldName name) const
{
    const QVariant v = value(name);
    if (v.typeId() == QMetaType::Double) return qint64(std::llround(v.toDouble()));
    if (v.typeId() == QMetaType::QString) {
        double d = 0;
        return ParseTypedNumber(v.toString(), d) ? qint64(std::llround(d)) : 0;
    }
    return v.toLongLong();
}

// Text is read as a typed number; text that cannot be read gives 0.0.
double Dataset::asFloat(FieldName name) const
{
    const QVariant v = value(name);
    if (v.typeId() == QMetaType::QString) {
        double d = 0;
        return ParseTypedNumber(v.toString(), d) ? d : 0.0;
    }
    return v.toDouble();
}

// A date alone is taken at midnight.
QDateTime Dataset::asDateTime(FieldName name) const
{
    const QVariant v = value(name);
    if (v.typeId() == QMetaType::QDate) return QDateTime(v.toDate(), QTime(0, 0));
    return v.toDateTime();
}

bool Dataset::isNull(FieldName name) const { return value(name).isNull(); }

// 0 without an id column. A new row's id is null until it is written, which also gives 0.
qint64 Dataset::currentId() const
{
    const int c = fieldIndex(QStringLiteral("id"));
    return c < 0 ? 0 : value(c).toLongLong();
}

// Cells of rows as read are shown straight from their bytes. Overlay rows, the row being edited
// and every cell fastDisplay declines go through QVariant. NULL shows as empty text. The default
// formats are dd.MM.yyyy HH:mm for date-times and dd.MM.yyyy for dates.
QString Dataset::displayText(int row, int col) const
{
    if (col < 0 || col >= fieldCount()) return {};
    // Rows as read are shown straight from their bytes: no QVariant, no
    // QDateTime (whose local-time conversion costs more than the rest).
    if (col < storedFields_ && row >= 0 && row < loadedCount() &&
        !(row == cur_ && (state_ == Edit || state_ == Insert))) {
        const RowRef& r = rows_[size_t(row)];
        if (!r.isOverlay()) {
            const char* data = nullptr;
            size_t len = 0;
            if (!rawCell(r, col, data, len)) return {};
            QString text;
            if (fastDisplay(fields_[size_t(col)], data, len, text)) return text;
        }
    }
    const QVariant v = (row == cur_ && (state_ == Edit || state_ == Insert)) ? value(col) : rowValue(row, col);
    if (v.isNull()) return {};
    const FieldInfo& f = fields_[size_t(col)];
    const QString& fmt = f.displayFormat;
    switch (f.kind) {
    case FieldKind::Integer:
        if (fmt.contains('#')) return NorNum(v.toDouble(), 0);
        return QString::number(v.toLongLong());
    case FieldKind::Float: {
        if (fmt.isEmpty()) return NorNum(v.toDouble(), 2);
        const qsizetype p = fmt.indexOf('.');
        const int dec = p < 0 ? 0 : int(fmt.size() - p - 1);
        QString s = NorNum(v.toDouble(), dec);
        if (!fmt.contains('#')) s.remove(' ');
        return s;
    }
    case FieldKind::DateTime: {
        const QDateTime d = v.toDateTime();
        return d.toString(fmt.isEmpty() ? QStringLiteral("dd.MM.yyyy HH:mm") : fmt);
    }
    case FieldKind::Date:
        return v.toDate().toString(fmt.isEmpty() ? QStringLiteral("dd.MM.yyyy") : fmt);
    case FieldKind::Blob:
        return QStringLiteral("(data)");
    case FieldKind::Text:
        return v.toString();
    }
    return v.toString();
}

// Always the current row.
QString Dataset::displayText(const QString& name) const { return displayText(cur_, fieldIndex(name)); }

// --- Editing ---------------------------------------------------------------

void Dataset::setState(State s)
{
    // stateChanged goes out only on a real change.
    if (state_ == s) return;
    state_ = s;
    emit stateChanged(s);
}

// Copies the current row's stored values into the buffer and clears every changed bit. It returns
// true when already editing, and false without a current row or when not browsing.
bool Dataset::edit()
{
    if (state_ == Edit || state_ == Insert) return true;
    if (state_ != Browse || cur_ < 0) return false;
    buf_.assign(size_t(storedFields_), QVariant());
    for (int c = 0; c < storedFields_; ++c) buf_[size_t(c)] = rowValue(cur_, c);
    changed_ = QBitArray(storedFields_);
    setState(Edit);
    return true;
}

// The steps run in order. A pending edit is posted and the master row is settled. The rest of the
// select is read so the new row comes last. beforeInsert may refuse. Then the new row is appended
// as an empty overlay and made current. onNewRecord runs before stateChanged, so values it sets
// are in the buffer when views react. Each step that fails stops the insert.
bool Dataset::insert()
{
    if (state_ == Inactive) return false;
    if (!checkBrowse()) return false;
    // A new row goes after every row of the select (read from the end, the
    // last rows are there already).
    if (!settleMaster()) return false;
    if (!fromEnd_ && !fetchRest()) return false;
    if (beforeInsert && !beforeInsert(*this)) return false;
    insertExprs_.clear();
    insertRefused_ = 0;
    buf_.assign(size_t(storedFields_), QVariant());
    changed_ = QBitArray(storedFields_);
    rowBeforeInsert_ = cur_;
    // The new row already has its place in rows_; cancel removes it through insertedRow_.
    overlays_.emplace_back(size_t(storedFields_));
    rows_.push_back(RowRef::ofOverlay(int(overlays_.size() - 1)));
    insertedRow_ = loadedCount() - 1;
    if (!disabled_) emit rowInserted(insertedRow_);
    state_ = Insert;
    setCurrent(insertedRow_);
    if (onNewRecord) onNewRecord(*this);
    emit stateChanged(state_);
    return true;
}

namespace {

// Whether a field already holds v: compared directly for the kinds a field
// holds (QVariant's own comparison goes through the meta-type system), and
// a null is never the same as a value.
bool sameValue(const QVariant& held, const QVariant& v)
{
    // Two nulls are the same only with the same type. A null field given an empty text counts as a
    // change.
    if (held.isNull() || v.isNull()) return held.isNull() == v.isNull() && held.typeId() == v.typeId();
    if (held.typeId() == v.typeId()) {
        switch (held.typeId()) {
        case QMetaType::LongLong: return held.toLongLong() == v.toLongLong();
        case QMetaType::Double: return held.toDouble() == v.toDouble();
        case QMetaType::QString: return held.toString() == v.toString();
        default: break;
        }
    }
    return held == v;
}

} // namespace

// An unknown name sets error_ without a message box and changes nothing.
bool Dataset::setValue(FieldName name, const QVariant& v)
{
    const int col = fieldIndex(name);
    if (col < 0) {
        error_ = QStringLiteral("Feltet %1 finnes ikke i %2").arg(name.toString(), table_);
        return false;
    }
    return setValue(col, v);
}

// Shows the message and returns false, so callers can return its result directly.
bool Dataset::refuseValue(const FieldInfo& f)
{
    error_ = QStringLiteral("Ugyldig verdi for feltet %1").arg(f.name);
    CurrentDialogs()->ShowMessage(error_, QStringLiteral("Feil"));
    return false;
}

bool Dataset::setValue(int col, const QVariant& v)
{
    if (col < 0 || col >= storedFields_) return false;
    if (state_ == Browse && !edit()) return false;
    if (state_ != Edit && state_ != Insert) return false;
    const FieldInfo& f = fields_[size_t(col)];
    QVariant val = v;
    if (!v.isNull()) {
        switch (f.kind) {
        case FieldKind::Integer:
            if (v.typeId() == QMetaType::QString) {
                double d = 0;
                if (!ParseTypedNumber(v.toString(), d)) {
                    error_ = QStringLiteral("«%1» er ikke et gyldig tall").arg(v.toString());
                    CurrentDialogs()->ShowMessage(error_, QStringLiteral("Feil"));
                    return false;
                }
                // Besides NumberFits, the bound keeps the rounded value within a 64-bit integer.
                if (!NumberFits(v.toString(), d) || std::fabs(d) >= 9.2e18) return refuseValue(f);
                val = qlonglong(std::llround(d));
            } else if (v.typeId() == QMetaType::Double || v.typeId() == QMetaType::Float) {
                const double d = v.toDouble();
                if (!std::isfinite(d) || std::fabs(d) >= 9.2e18) return refuseValue(f);
                val = qlonglong(std::llround(d));
            } else {
                val = v.toLongLong();
            }
            break;
        case FieldKind::Float:
            if (v.typeId() == QMetaType::QString) {
                double d = 0;
                if (!ParseTypedNumber(v.toString(), d)) {
                    error_ = QStringLiteral("«%1» er ikke et gyldig tall").arg(v.toString());
                    CurrentDialogs()->ShowMessage(error_, QStringLiteral("Feil"));
                    return false;
                }
                if (!NumberFits(v.toString(), d)) return refuseValue(f);
                val = d;
            } else {
                val = v.toDouble();
                if (!std::isfinite(val.toDouble())) return refuseValue(f);
            }
            break;
        case FieldKind::Text: {
            const QString s = v.toString();
            // The column's length counts characters, not UTF-16 units.
            if (f.maxChars > 0 && s.size() > f.maxChars && CharCount(s) > f.maxChars) {
                error_ = QStringLiteral("Teksten er for lang for feltet %1 (høyst %2 tegn)").arg(f.name).arg(f.maxChars);
                CurrentDialogs()->ShowMessage(error_, QStringLiteral("Feil"));
                return false;
            }
            val = s;
            break;
        }
        case FieldKind::DateTime:
            if (v.typeId() == QMetaType::QDate) val = QDateTime(v.toDate(), QTime(0, 0));
            break;
        default:
            break;
        }
    }
    if (sameValue(buf_[size_t(col)], val)) return true;
    buf_[size_t(col)] = std::move(val);
    changed_.setBit(col);
    if (!disabled_) emit rowChanged(cur_);
    return true;
}

// False outside Edit and Insert, and for names not in the select.
bool Dataset::isModified(FieldName name) const
{
    const int c = fieldIndex(name);
    return (state_ == Edit || state_ == Insert) && c >= 0 && c < changed_.size() && changed_.testBit(c);
}

// True once any column's changed bit is set; values set back to the original still count.
bool Dataset::isModified() const { return (state_ == Edit || state_ == Insert) && changed_.count(true) > 0; }

// The SQL text of a value for its field's kind. NULL is written bare, an empty blob as '' and any
// other blob in hex. Text goes through the connection's quoting.
QString Dataset::literal(int col, const QVariant& v) const
{
    if (v.isNull()) return QStringLiteral("NULL");
    switch (fields_[size_t(col)].kind) {
    case FieldKind::Integer:
        return QString::number(v.toLongLong());
    case FieldKind::Float:
        return SqlDouble(v.toDouble());
    case FieldKind::DateTime:
        return SqlDateTimeLiteral(v.toDateTime());
    case FieldKind::Date:
        return SqlDateLiteral(v.toDate());
    case FieldKind::Blob: {
        const QByteArray b = v.toByteArray();
        return b.isEmpty() ? QStringLiteral("''") : "0x" + QString::fromLatin1(b.toHex());
    }
    case FieldKind::Text:
        return conn_->quote(v.toString());
    }
    return QStringLiteral("NULL");
}

// A packed row is turned into ready values once and its RowRef is rewritten in place to point at
// the overlay. The packed bytes stay in the arena until the next read.
std::vector<QVariant>& Dataset::overlayOf(RowRef& r)
{
    if (!r.isOverlay()) {
        std::vector<QVariant> vals(static_cast<size_t>(storedFields_));
        for (int c = 0; c < storedFields_; ++c) vals[size_t(c)] = stored(r, c);
        overlays_.push_back(std::move(vals));
        r = RowRef::ofOverlay(int(overlays_.size() - 1));
    }
    return overlays_[size_t(r.overlay())];
}

// False when the query fails or the id no longer has a row. Columns the result does not fill keep
// what out held.
bool Dataset::rereadRow(qint64 id, std::vector<QVariant>& out)
{
    // Read the row back through the dataset's own select when it is a plain
    // table; queries re-read the base table's columns and keep the rest.
    auto res = conn_->query(QStringLiteral("SELECT * FROM `%1` WHERE id=%2").arg(table_).arg(id));
    if (!res || !res->next()) return false;
    takeColumns(*res, 0, out);
    return true;
}

// Matches result columns by name from position first on. Lookups are skipped, and for a query so
// are columns of other tables, so joined values keep what they held.
void Dataset::takeColumns(Result& res, int first, std::vector<QVariant>& out) const
{
    for (int c = first; c < res.fieldCount(); ++c) {
        const int col = fieldIndex(res.fieldNameBytes(c));
        if (col < 0 || col >= storedFields_) continue;
        if (isQuery() && !fields_[size_t(col)].table.isEmpty() && fields_[size_t(col)].table != table_) continue;
        out[size_t(col)] = res.isNull(c) ? QVariant() : parse(col, res.rawData(c), res.length(c));
    }
}

// Puts a row the caller has read into the current row. written goes out, so detail datasets treat
// it as a save of the master row.
bool Dataset::takeCurrentRow(Result& res, int first)
{
    if (state_ != Browse || cur_ < 0 || cur_ >= loadedCount()) return false;
    takeColumns(res, first, overlayOf(rows_[size_t(cur_)]));
    if (!disabled_) emit rowChanged(cur_);
    emit written();
    return true;
}

// Only while inserting and only for stored columns. One expression per column, with a later call
// replacing the earlier one. The text goes into the INSERT as it stands, in place of the buffer's
// value, and is cleared on post, cancel or a refused insert.
void Dataset::setInsertExpression(const QString& field, const QString& sql)
{
    const int c = fieldIndex(field);
    if (state_ != Insert || c < 0 || c >= storedFields_) return;
    for (auto& e : insertExprs_)
        if (e.first == c) {
            e.second = sql;
            return;
        }
    insertExprs_.emplace_back(c, sql);
}

const QString& Dataset::quotedName(int col) const
{
    // Rebuilt when the stored column count differs, as it does after buildFields clears the cache.
    if (quotedNames_.size() != size_t(storedFields_)) {
        quotedNames_.clear();
        quotedNames_.reserve(size_t(storedFields_));
        for (int c = 0; c < storedFields_; ++c) quotedNames_.push_back("`" + fields_[size_t(c)].name + "`");
    }
    return quotedNames_[size_t(col)];
}

// Browse returns true and a closed dataset false. The buffer is written as UPDATE or INSERT, then
// finishPost returns to Browse. A refused insert with expressions comes back as Again and runs
// post once more. The expressions are cleared before that, so a further retry happens only when
// beforePost sets new ones.
bool Dataset::post()
{
    if (state_ != Edit && state_ != Insert) return state_ == Browse;
    if (!readyToPost()) return false;
    RowRef& ref = rows_[size_t(cur_)];
    if (state_ == Edit) {
        if (!writeUpdate(ref)) return false;
    } else {
        switch (writeInsert(ref)) {
        case InsertOutcome::Written:
            break;
        case InsertOutcome::Failed:
            return false;
        case InsertOutcome::Again:
            // The rules run again, told why the server refused the row.
            return post();
        }
    }
    finishPost();
    return true;
}

// beforePost may refuse the row; it also runs again when an insert is retried.
bool Dataset::readyToPost()
{
    // A detail row is never written without its master row's id.
    if (master_ && state_ == Insert && masterValue_ <= 0) {
        error_ = QStringLiteral("Den nye posten må høre til en lagret post i %1").arg(master_->tableName());
        CurrentDialogs()->ShowMessage(error_, QStringLiteral("Feil"));
        return false;
    }
    if (beforePost && !beforePost(*this)) return false;
    return true;
}

bool Dataset::writesColumn(int c) const
{
    const FieldInfo& f = fields_[size_t(c)];
    // A joined column is not ours to write; the id is the server's.
    return changed_.testBit(c) && (f.table.isEmpty() || f.table == table_) && !f.primaryKey;
}

// A linear search; a row has only a few expressions.
const QString* Dataset::insertExpression(int c) const
{
    for (const auto& e : insertExprs_)
        if (e.first == c) return &e.second;
    return nullptr;
}

// Only changed columns of the base table other than its key, in column order, as "`name`=literal"
// joined by commas. Empty when nothing such changed.
QString Dataset::updateAssignments() const
{
    QString sets;
    for (int c = 0; c < storedFields_; ++c) {
        if (!writesColumn(c)) continue;
        if (!sets.isEmpty()) sets += QLatin1Char(',');
        sets += quotedName(c);
        sets += QLatin1Char('=');
        sets += literal(c, buf_[size_t(c)]);
    }
    return sets;
}

// Nothing to write still counts as a success, so the post ends normally. After the UPDATE the
// buffer becomes the row's overlay; values the server changes itself are not read back.
bool Dataset::writeUpdate(RowRef& ref)
{
    const QString sets = updateAssignments();
    if (sets.isEmpty()) return true;
    const QString sql = "UPDATE `" + table_ + "` SET " + sets + " WHERE id=" + QString::number(currentId());
    if (!conn_->exec(sql)) {
        error_ = conn_->lastError();
        ShowDbFailure(QStringLiteral("Kan ikke lagre endringen"), *conn_);
        return false;
    }
    overlayOf(ref) = buf_;
    return true;
}

// Gives a new detail row its master's key unless the caller set the detail field.
void Dataset::fillDetailKey()
{
    if (!master_) return;
    const int dc = fieldIndex(detailField_);
    if (dc >= 0 && !changed_.testBit(dc)) {
        buf_[size_t(dc)] = masterValue_;
        changed_.setBit(dc);
    }
}

QString Dataset::insertStatement() const
{
    // The names and values are gathered first and copied once into a text
    // of the right length: a document's lines are written one statement
    // each, and appending piece by piece cost more than the rest together.
    std::vector<int> cols;
    std::vector<QString> vals;
    cols.reserve(size_t(storedFields_));
    vals.reserve(size_t(storedFields_));
    qsizetype len = 0;
    for (int c = 0; c < storedFields_; ++c) {
        const QString* expr = insertExpression(c);
        if (!writesColumn(c) && !expr) continue;
        cols.push_back(c);
        vals.push_back(expr ? *expr : literal(c, buf_[size_t(c)]));
        // The +2 counts the comma before each name and before each value. The first of each list
        // has none, so the text ends 2 characters short of the reserve, and the truncate below
        // trims it.
        len += quotedName(c).size() + vals.back().size() + 2;
    }
    // With nothing to send, every column takes its default.
    if (cols.empty()) return "INSERT INTO `" + table_ + "` () VALUES ()";
    const QString head = "INSERT INTO `" + table_ + "` (";
    const QStringView middle = u") VALUES (";
    QString sql(head.size() + len + middle.size() + 1, Qt::Uninitialized);
    QChar* out = sql.data();
    const auto put = [&out](QStringView text) {
        std::copy(text.begin(), text.end(), out);
        out += text.size();
    };
    put(head);
    for (size_t i = 0; i < cols.size(); ++i) {
        if (i > 0) *out++ = u',';
        put(quotedName(cols[i]));
    }
    put(middle);
    for (size_t i = 0; i < vals.size(); ++i) {
        if (i > 0) *out++ = u',';
        put(vals[i]);
    }
    *out++ = u')';
    sql.truncate(out - sql.constData());
    return sql;
}

void Dataset::planReturning()
{
    // Only what the server decides comes back: the id, the columns not sent
    // (defaults, timestamps), those the server works out and those whose
    // type may store a sent value otherwise than sent (dates, decimals,
    // CHAR). A column left out whose default is a plain value holds that
    // value, known without asking. The list is kept for the next insert
    // that sends the same columns.
    learnInsertDefaults();
    // The first half records the columns sent and the second those given as expressions. An insert
    // with the same key reuses the last list.
    QBitArray key = changed_;
    key.resize(2 * storedFields_);
    for (const auto& e : insertExprs_) key.setBit(storedFields_ + e.first);
    if (key == returnKey_ && !returnList_.isEmpty()) return;
    QStringList back;
    std::vector<int> defaulted;
    bool all = true;
    for (int c = 0; c < storedFields_; ++c) {
        const FieldInfo& f = fields_[size_t(c)];
        if (!f.table.isEmpty() && f.table != table_) continue;
        const bool sent = changed_.testBit(c) && !f.primaryKey;
        // A value stored as sent needs nothing back.
        if (f.ownColumn && sent && f.storedAsSent && !insertExpression(c)) {
            all = false;
            continue;
        }
        // A column that is not the table's own by its name, such as an alias, cannot be asked for
        // by name, so the whole row is asked for.
        if (!f.ownColumn) {
            back.clear();
            defaulted.clear();
            all = true;
            break;
        }
        // A column left out whose default is known is filled from that default, not asked for.
        if (!sent && !insertExpression(c) && insertDefaults_[size_t(c)]) {
            all = false;
            defaulted.push_back(c);
            continue;
        }
        back << quotedName(c);
    }
    if (all) defaulted.clear();
    // With, say, id sent by no one, name sent as VARCHAR and a created column of unknown default
    // not sent, the list is "`id`,`created`". "*" is used when every column is needed or none is.
    returnList_ = all || back.isEmpty() ? QStringLiteral("*") : back.join(QLatin1Char(','));
    returnDefaulted_ = std::move(defaulted);
    returnKey_ = key;
}

// The master's key goes in first. Where the connection supports it, the INSERT returns the planned
// columns in the same statement; otherwise it is run on its own and the row is re-read afterwards.
// On success the insert's state is reset.
Dataset::InsertOutcome Dataset::writeInsert(RowRef& ref)
{
    fillDetailKey();
    const QString sql = insertStatement();
    // Where the server can, the new row (id, server defaults, what triggers
    // set) comes back with the insert itself.
    std::unique_ptr<Result> returned;
    if (conn_->insertReturnsRows()) {
        planReturning();
        returned = conn_->query(sql + QStringLiteral(" RETURNING ") + returnList_);
        if (!returned) {
            // Refused with values the server was to work out: the rules run
            // again, told why, and the row goes without them (unless the
            // transaction it was part of is over).
            const unsigned err = conn_->lastErrno();
            // Only a refusal from the server with error numbers 1 to 1999, while expressions were
            // sent, goes back to post as Again.
            if (!insertExprs_.empty() && err > 0 && err < 2000 &&
                !(conn_->inTransaction() && Connection::isRetryable(err))) {
                insertExprs_.clear();
                insertRefused_ = err;
                return InsertOutcome::Again;
            }
            error_ = conn_->lastError();
            ShowDbFailure(QStringLiteral("Kan ikke lagre den nye posten"), *conn_);
            return InsertOutcome::Failed;
        }
    } else if (!conn_->exec(sql)) {
        error_ = conn_->lastError();
        ShowDbFailure(QStringLiteral("Kan ikke lagre den nye posten"), *conn_);
        return InsertOutcome::Failed;
    }
    takeInsertedRow(ref, returned.get());
    insertedRow_ = -1;
    insertExprs_.clear();
    insertRefused_ = 0;
    return InsertOutcome::Written;
}

// The written buffer becomes the row's overlay, and the new id from lastInsertId is put in. The
// returned columns then overwrite their values, and columns left to a known default take it.
// Without a returned row, the row is read back by id.
void Dataset::takeInsertedRow(RowRef& ref, Result* returned)
{
    const qint64 id = conn_->lastInsertId();
    std::vector<QVariant>& ov = overlayOf(ref);
    // The edit buffer is done with once the row is written.
    ov = std::move(buf_);
    buf_.clear();
    const int idc = fieldIndex(QStringLiteral("id"));
    if (idc >= 0) ov[size_t(idc)] = id;
    if (returned && returned->next()) {
        takeColumns(*returned, 0, ov);
        for (int c : returnDefaulted_) ov[size_t(c)] = *insertDefaults_[size_t(c)];
    } else {
        rereadRow(id, ov);
    }
}

// The state is Browse before any signal, so handlers see a saved row. written lets detail datasets
// pick up a new master id. afterPost runs last.
void Dataset::finishPost()
{
    buf_.clear();
    state_ = Browse;
    if (!disabled_) emit rowChanged(cur_);
    emit stateChanged(state_);
    emit written();
    if (afterPost) afterPost(*this);
}

// An insert's row is taken out of the list, and the row that was current before it becomes current
// again, or the nearest one; an empty list gives -1. An edit only drops the buffer. In Browse or
// when closed nothing happens.
void Dataset::cancel()
{
    if (state_ == Insert) {
        insertExprs_.clear();
        insertRefused_ = 0;
        const int row = insertedRow_;
        state_ = Browse;
        buf_.clear();
        if (row >= 0 && row < loadedCount()) {
            rows_.erase(rows_.begin() + row);
            if (!disabled_) emit rowRemoved(row);
        }
        insertedRow_ = -1;
        // Back to the row the user was on before the new one.
        const int back = rowBeforeInsert_ >= 0 && rowBeforeInsert_ < loadedCount() ? rowBeforeInsert_
                                                                                   : qMin(row, loadedCount() - 1);
        setCurrent(back, true);
        emit stateChanged(state_);
        return;
    }
    if (state_ == Edit) {
        state_ = Browse;
        buf_.clear();
        if (!disabled_) emit rowChanged(cur_);
        emit stateChanged(state_);
    }
}

// Removing a row still being inserted only cancels it, and a pending edit is dropped first.
// beforeDelete may refuse. After the DELETE by id succeeds, the row leaves the list and written
// goes out. The next row takes its place, or the last when it was the last; the count may read the
// rest of the select.
bool Dataset::remove()
{
    if (state_ == Insert) {
        cancel();
        return true;
    }
    if (state_ == Edit) cancel();
    if (state_ != Browse || cur_ < 0) return false;
    if (beforeDelete && !beforeDelete(*this)) return false;
    const qint64 id = currentId();
    if (!conn_->exec(QStringLiteral("DELETE FROM `%1` WHERE id=%2").arg(table_).arg(id))) {
        error_ = conn_->lastError();
        ShowDbFailure(QStringLiteral("Kan ikke slette posten"), *conn_);
        return false;
    }
    const int row = cur_;
    rows_.erase(rows_.begin() + row);
    if (!disabled_) emit rowRemoved(row);
    emit written();
    setCurrent(qMin(row, recordCount() - 1), true);
    return true;
}
