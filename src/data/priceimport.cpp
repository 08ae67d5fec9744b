/*
 * Imports supplier price lists and discount lists from fixed-column text files into `product`, and
 * runs the bulk price adjustment and recalculation. ReadImportFile loads and decodes the file line
 * by line, ParsePriceLine or ParseDiscountLine cuts each line into fields with CutField, and lines
 * with a problem are skipped into the ImportReport. Accepted rows go into a temporary table in
 * batches, then the server updates or inserts products inside one conn.transaction call, and the
 * temporary table is dropped afterwards whatever the outcome. PriceUpdateStatement builds a
 * placeholder UPDATE whose value order (SET values, then group, then vendor) RunPriceUpdate
 * depends on.
 */
#include "data/priceimport.h"

#include "core/cp1252.h"
#include "core/felles.h"
#include "core/session.h"
#include "core/textfil.h"
#include "data/connection.h"

#include <QFile>
#include <QFileInfo>
#include <QHash>
#include <QStringDecoder>

#include <initializer_list>

namespace {

// Rows per multi-row INSERT in loadTemp: 2500 rows go in as three statements of 1000, 1000 and
// 500.
constexpr int kBatch = 1000;

// Column sizes of product the import writes.
constexpr int kCodeChars = 40, kTextChars = 128, kUnitChars = 20, kGroupChars = 20;

// The ranges numbers in supplier files must lie within.
constexpr FileNumberRange kPriceRange{0, 99999999, false}, kDiscountRange{0, 100, false};

// A number field: its plain number text ("0" when the field is empty), or a
// problem when the field holds anything but one number in range.
QString numberField(const QString& raw, const char* what, const FileNumberRange& range, QString& problem)
{
    // A blank field is not an error: a line with no price imports with cost 0.
    if (raw.trimmed().isEmpty()) return QStringLiteral("0");
    double v = 0;
    QString plain, why;
    // On failure the message lands in `problem` and the return is empty; callers test `problem`,
    // not the returned text.
    if (!ReadFileNumber(raw, range, v, &plain, &why)) {
        problem = QStringLiteral("%1 «%2» %3").arg(QString::fromUtf8(what), raw.trimmed(), why);
        return {};
    }
    return plain;
}

// A number field of a line, with what follows it: a number that goes on
// into columns no field covers ("12,34,5" in a five-column field) is not
// cut off to what fits but read whole, so that it is refused.
QString numberText(const QString& line, FieldPos f, std::initializer_list<FieldPos> others)
{
    QString text = CutField(line, f);
    // CutField drops trailing blanks, so a result shorter than the field means nothing runs on
    // past it.
    if (text.size() < f.len) return text;  // blanks or the line's end follow
    auto covered = [&](int col) {
        for (const FieldPos& o : others)
            if (col >= o.pos && col < o.pos + o.len) return true;
        return false;
    };
    auto numeric = [&](int col) {
        const QChar c = line[col - 1];
        return c.isDigit() || c == QLatin1Char(',') || c == QLatin1Char('.');
    };
    // `next` is the 1-based column just after the field. Example: a field at 10 with length 5
    // holding "12,34", followed by ",5" in columns no field covers, grows to "12,34,5", which
    // ReadFileNumber then refuses.
    const int next = f.pos + f.len;
    if (next > line.size() || covered(next) || !numeric(next)) return text;
    // It runs on: shown as written, up to the first character that is no
    // part of a number.
    for (int col = next; col <= line.size() && numeric(col); ++col) text += line[col - 1];
    return text;
}

// Shortens a value to its column; the report and the log say so, with the
// line number and the whole value.
QString fit(ImportReport& r, const QString& value, int chars, const char* column, int lineNo)
{
    // Lengths count UTF-16 units, not characters.
    if (value.size() <= chars) return value;
    const QString line = QStringLiteral("linje %1: %2 forkortet til %3 tegn: %4")
                             .arg(lineNo)
                             .arg(QString::fromLatin1(column))
                             .arg(chars)
                             .arg(value);
    ++r.shortened;
    r.shortenedLines << line;
    LogLine(QStringLiteral("ADVARSEL: import ") + line);
    QString cut = value.left(chars);
    // A cut that would keep only the first half of a surrogate pair drops that half, so the result
    // can be one unit shorter than `chars`.
    if (cut.size() && cut.back().isHighSurrogate()) cut.chop(1);
    return cut;
}

// Counts the line as skipped and records why, both in the report and in the log.
void skip(ImportReport& r, int lineNo, const QString& why)
{
    ++r.skipped;
    const QString line = QStringLiteral("linje %1: %2").arg(lineNo).arg(why);
    r.skippedLines << line;
    LogLine(QStringLiteral("IMPORT: hoppet over ") + line);
}

// The failure in Norwegian (the server's own text goes to the log): what
// failed, why in words a user can act on, and that nothing changed.
bool fail(ImportReport& r, const QString& what, Connection& conn, const QString& serverText = QString(),
          unsigned err = 0)
{
    // Callers that ran other statements after the failing one pass its saved text and number, so
    // the message names that statement's error and not a later one.
    QString text = DbFailureText(what, err ? err : conn.lastErrno(), serverText.isEmpty() ? conn.lastError() : serverText);
    // The trailing period is dropped so the added sentence does not follow a doubled period.
    if (text.endsWith(QLatin1Char('.'))) text.chop(1);
    r.error = text + QStringLiteral(". Ingen varer er endret.");
    LogLine(QStringLiteral("FEIL: ") + r.error);
    return false;
}

// A temporary table of the lines, filled in batches of multi-row inserts.
bool loadTemp(Connection& conn, const QString& table, const QString& columns, const QStringList& rows)
{
    // Dropping first means rows left from an earlier import on the same connection are never mixed
    // in. Each entry of `rows` must already be a complete SQL tuple in the column order given.
    if (!conn.exec(QStringLiteral("DROP TEMPORARY TABLE IF EXISTS `%1`").arg(table))) return false;
    if (!conn.exec(QStringLiteral("CREATE TEMPORARY TABLE `%1` (%2) ENGINE=InnoDB DEFAULT CHARSET=utf8mb4 COLLATE=utf8mb4_danish_ci")
                       .arg(table, columns)))
        return false;
    for (qsizetype i = 0; i < rows.size(); i += kBatch) {
        const QStringList part = rows.mid(i, kBatch);
        if (!conn.exec(QStringLiteral("INSERT INTO `%1` VALUES ").arg(table) + part.join(QLatin1Char(','))))
            return false;
    }
    return true;
}

} // namespace

// Positions are 1-based. A position below 1, a length of 0 or less, or a start past the line's end
// gives an empty result. Only trailing whitespace is removed: "AB  12" cut at position 1 with
// length 4 gives "AB".
QString CutField(const QString& line, FieldPos f)
{
    if (f.pos < 1 || f.len <= 0) return {};
    QString s;
    bool pairs = false;
    // Any surrogate in the line switches to counting code points; otherwise positions index UTF-16
    // units directly.
    for (const QChar c : line)
        if (c.isSurrogate()) pairs = true;
    if (pairs) {
        // Positions count characters: a letter outside the basic plane
        // (an emoji) is one position, not the two halves it takes here.
        const QList<uint> chars = line.toUcs4();
        if (f.pos > chars.size()) return {};
        const QList<uint> cut = chars.mid(f.pos - 1, f.len);
        s = QString::fromUcs4(reinterpret_cast<const char32_t*>(cut.constData()), cut.size());
    } else {
        if (f.pos > line.size()) return {};
        s = line.mid(f.pos - 1, f.len);
    }
    while (!s.isEmpty() && s.back().isSpace()) s.chop(1);
    return s;
}

PriceLine ParsePriceLine(const QString& raw, const PriceListLayout& l)
{
    // The whole line is trimmed first, so field positions count from its first non-blank
    // character.
    QString line = raw.trimmed();
    // Every apostrophe, codes included, is stored as ´ (U+00B4).
    line.replace(QLatin1Char('\''), QChar(0x00B4));
    PriceLine p;
    // Code, unit and group are trimmed on both sides; the text keeps its leading blanks.
    p.code = CutField(line, l.code).trimmed();
    p.text = CutField(line, l.text);
    p.unit = CutField(line, l.unit).trimmed();
    p.group = CutField(line, l.group).trimmed();
    p.price = numberField(numberText(line, l.price, {l.code, l.text, l.unit, l.group}), "Prisen", kPriceRange, p.problem);
    // A price problem takes precedence, so a line with a bad price and no code reports the price.
    if (p.code.isEmpty() && p.problem.isEmpty()) p.problem = QStringLiteral("mangler varenummer");
    return p;
}

DiscountLine ParseDiscountLine(const QString& raw, const DiscountListLayout& l)
{
    const QString original = raw.trimmed();
    QString line = original;
    // Commas become points in every field cut from `line`, so a code or group written with a comma
    // is stored with a point.
    line.replace(QLatin1Char(','), QLatin1Char('.'));
    DiscountLine d;
    d.code = CutField(line, l.code).trimmed();
    d.type = CutField(line, l.type).trimmed();
    d.group = CutField(line, l.group).trimmed();
    // Type "G" in either case makes the line apply to a product group; any other type makes it
    // apply to a product code.
    d.byGroup = d.type.compare(QLatin1String("G"), Qt::CaseInsensitive) == 0;
    // The discount is read as the file has it (comma or point), so that a
    // second separator is seen and named as written.
    d.discount =
        numberField(numberText(original, l.discount, {l.code, l.type, l.group}), "Rabatten", kDiscountRange, d.problem);
    // A group line needs a group and a code line needs a code; the value of the other field is not
    // checked.
    if (d.problem.isEmpty() && (d.byGroup ? d.group : d.code).isEmpty())
        d.problem = d.byGroup ? QStringLiteral("mangler varegruppe") : QStringLiteral("mangler varenummer");
    return d;
}

QString ImportReport::summary() const
{
    QString s = QStringLiteral("%1 linjer lest, %2 varer endret, %3 varer lagt til, %4 linjer hoppet over")
                    .arg(lines)
                    .arg(updated)
                    .arg(inserted)
                    .arg(skipped);
    // The shortened count appears only when something was shortened.
    if (shortened) s += QStringLiteral(", %1 verdier forkortet").arg(shortened);
    return s;
}

bool ReadImportFile(const QString& path, QStringList& lines, QString& error, QString* note)
{
    // Cleared first, so on any refusal the caller gets no lines.
    lines.clear();
    const QFileInfo info(path);
    if (!info.exists() || !info.isFile()) {
        error = QStringLiteral("Finner ikke filen %1.").arg(path);
        return false;
    }
    // The message gives sizes in whole megabytes, rounded down.
    if (info.size() > kMaxImportFile) {
        error = QStringLiteral("Filen %1 er for stor (%2 MB); en prisliste kan være på høyst %3 MB.")
                    .arg(path)
                    .arg(info.size() / (1024 * 1024))
                    .arg(kMaxImportFile / (1024 * 1024));
        return false;
    }
    QFile f(path);
    if (!f.open(QIODevice::ReadOnly)) {
        error = QStringLiteral("Kan ikke åpne filen %1: %2").arg(path, f.errorString());
        return false;
    }
    const QByteArray all = f.readAll();
    // A file holding only whitespace is refused as empty.
    if (all.trimmed().isEmpty()) {
        error = QStringLiteral("Filen %1 er tom.").arg(path);
        return false;
    }
    // A text file has no NUL bytes and few control characters.
    qsizetype controls = 0;
    for (char c : all) {
        const auto u = static_cast<unsigned char>(c);
        if (u == 0) {
            error = QStringLiteral("Filen %1 er ikke en tekstfil.").arg(path);
            return false;
        }
        if (u < 0x20 && u != '\r' && u != '\n' && u != '\t') ++controls;
    }
    // Refused when control characters other than CR, LF and tab exceed 1% of the bytes. With 10000
    // bytes, 100 of them pass (10000 is not above 10000) and 101 are refused.
    if (controls * 100 > all.size()) {
        error = QStringLiteral("Filen %1 er ikke en tekstfil.").arg(path);
        return false;
    }
    // Each line is UTF-8 when it is valid UTF-8 and Windows-1252 when it is
    // not: a UTF-8 file with one line from another program keeps its
    // letters, and the note says which lines were read the other way.
    QStringDecoder utf8(QStringDecoder::Utf8, QStringDecoder::Flag::Stateless);
    QByteArray bytes = all;
    if (bytes.startsWith("\xEF\xBB\xBF")) bytes.remove(0, 3);
    QList<int> cp1252Lines;
    int utf8Lines = 0;
    const QList<QByteArray> raw = SplitLines(bytes);
    lines.reserve(raw.size());
    for (qsizetype i = 0; i < raw.size(); ++i) {
        const QByteArray& b = raw[i];
        bool ascii = true;
        for (char c : b)
            if (static_cast<unsigned char>(c) >= 0x80) {
                ascii = false;
                break;
            }
        // Pure ASCII lines decode the same either way and do not count as UTF-8 lines. A file that
        // is all ASCII, or whose non-ASCII lines are all Windows-1252, gets no note and no log
        // line.
        if (ascii) {
            lines << QString::fromLatin1(b);
            continue;
        }
        const QString decoded = utf8(b);
        if (utf8.hasError()) {
            // The error state is cleared so the next line is judged on its own bytes.
            utf8.resetState();
            lines << FromCp1252(b);
            // Numbers are 1-based and match the line numbers that skip reports.
            cp1252Lines << int(i + 1);
        } else {
            lines << decoded;
            ++utf8Lines;
        }
    }
    if (utf8Lines > 0) {
        QString text = QStringLiteral("Filen er i UTF-8 og ble lest som UTF-8.");
        if (!cp1252Lines.isEmpty()) {
            QStringList numbers;
            // At most the first ten line numbers are listed, followed by "…" when there are more.
            for (int n : cp1252Lines.mid(0, 10)) numbers << QString::number(n);
            if (cp1252Lines.size() > 10) numbers << QStringLiteral("…");
            text += QStringLiteral(" %1 linjer var ikke gyldig UTF-8 og ble lest som Windows-1252 (linje %2).")
                        .arg(cp1252Lines.size())
                        .arg(numbers.join(QStringLiteral(", ")));
        }
        if (note) *note = text;
        LogLine(QStringLiteral("IMPORT: ") + path + QStringLiteral(": ") + text);
    }
    return true;
}

bool ImportPriceList(Connection& conn, const QString& path, const PriceListLayout& layout, PriceImportMode mode,
                     int vendorId, bool test, ImportReport& report)
{
    // A fresh report, so counts and texts from an earlier call do not carry over.
    report = ImportReport();
    QStringList lines;
    if (!ReadImportFile(path, lines, report.error, &report.note)) return false;
    // One row per product code unless every line is to be added: the first
    // line's fields (what adds the product) and the last line's price (what
    // its cost ends as, as if the lines were applied one after the other).
    struct Row {
        int lineNo;
        QString code, text, unit, group, firstPrice, price;
    };
    std::vector<Row> parsed;
    QHash<QString, size_t> rowOfCode;
    for (int i = 0; i < lines.size(); ++i) {
        const int lineNo = i + 1;
        // Blank lines are not counted, but `lineNo` still advances past them so reported numbers
        // match the file.
        if (lines[i].trimmed().isEmpty()) continue;
        ++report.lines;
        // The limit counts UTF-16 units of the decoded line.
        if (lines[i].size() > kMaxImportLine) {
            skip(report, lineNo, QStringLiteral("linjen er lengre enn %1 tegn").arg(kMaxImportLine));
            continue;
        }
        const PriceLine p = ParsePriceLine(lines[i], layout);
        if (!p.problem.isEmpty()) {
            skip(report, lineNo, p.problem);
            continue;
        }
        // A product code cut short would be another product's code.
        if (p.code.size() > kCodeChars) {
            skip(report, lineNo, QStringLiteral("varenummeret «%1» er lengre enn %2 tegn").arg(p.code).arg(kCodeChars));
            continue;
        }
        const QString code = p.code;
        const QString price = SqlDouble(p.price.toDouble());
        if (mode != PriceImportMode::InsertAll && rowOfCode.contains(code)) {
            parsed[rowOfCode.value(code)].price = price;
            continue;
        }
        rowOfCode.insert(code, parsed.size());
        parsed.push_back({lineNo, code, fit(report, p.text, kTextChars, "varetekst", lineNo),
                          fit(report, p.unit, kUnitChars, "enhet", lineNo), fit(report, p.group, kGroupChars, "gruppe", lineNo),
                          price, price});
    }
    QStringList rows;
    // Tuple order must match the temporary table: n, code, text, price, unit, grp, firstprice.
    // Prices come from SqlDouble and go in unquoted.
    for (const Row& r : parsed)
        rows << QStringLiteral("(%1,%2,%3,%4,%5,%6,%7)")
                    .arg(r.lineNo)
                    .arg(conn.quote(r.code), conn.quote(r.text), r.price, conn.quote(r.unit), conn.quote(r.group),
                         r.firstPrice);
    // Nothing acceptable to write: the summary is logged and the import counts as done.
    if (rows.isEmpty()) {
        LogLine(QStringLiteral("IMPORT: ") + path + QStringLiteral(": ") + report.summary());
        return true;
    }
    if (!loadTemp(conn, QStringLiteral("kv_priceimport"),
                  QStringLiteral("n INT, code VARCHAR(40), text VARCHAR(128), price DOUBLE, unit VARCHAR(20), "
                                 "grp VARCHAR(20), firstprice DOUBLE, KEY (code)"),
                  rows))
        return fail(report, QStringLiteral("Kan ikke lese prislisten inn"), conn);

    // New products get the current login and its group as `user` and usergroup.
    const QString owner = QStringLiteral("%1, %2").arg(CurrentSession().MyLoginID).arg(CurrentSession().MyLoginGroup);
    const QString insert = QStringLiteral("INSERT INTO product (productcode, producttext, cost, piece, productgroup, vendor, "
                                          "`user`, usergroup) SELECT i.code, i.text, i.firstprice, i.unit, i.grp, %1, %2 "
                                          "FROM kv_priceimport i")
                               .arg(vendorId)
                               .arg(owner);
    // Limits inserts to codes not yet in `product`; ORDER BY i.n inserts in file order.
    const QString missing = QStringLiteral(" WHERE NOT EXISTS (SELECT 1 FROM product p WHERE p.productcode=i.code) ORDER BY i.n");
    if (test) {
        // What would happen, without writing.
        const qint64 existing =
            conn.scalar(QStringLiteral("SELECT COUNT(*) FROM kv_priceimport i WHERE EXISTS (SELECT 1 FROM product p "
                                       "WHERE p.productcode=i.code)"), QStringLiteral("0")).toLongLong();
        // The test counts mirror the writes below: existing codes count as updates, and new codes
        // whose last price differs from the first count once more, as the second UPDATE would.
        if (mode == PriceImportMode::InsertAll) report.inserted = int(rows.size());
        else report.updated = int(existing);
        if (mode == PriceImportMode::UpdateOrInsert) {
            report.inserted = int(rows.size() - existing);
            report.updated += conn.scalar(QStringLiteral("SELECT COUNT(*) FROM kv_priceimport i WHERE i.price<>i.firstprice "
                                                         "AND NOT EXISTS (SELECT 1 FROM product p WHERE p.productcode=i.code)"),
                                          QStringLiteral("0"))
                                  .toInt();
        }
        conn.exec(QStringLiteral("DROP TEMPORARY TABLE IF EXISTS kv_priceimport"));
        return true;
    }
    QString failure;
    unsigned failureErr = 0;
    // The server error is saved at once, since later statements, such as the DROP, would replace
    // the connection's last error.
    auto run = [&](const QString& sql) {
        if (conn.exec(sql)) return true;
        failure = conn.lastError();
        failureErr = conn.lastErrno();
        return false;
    };
    const bool ok = conn.transaction([&] {
        report.updated = report.inserted = 0;
        if (mode != PriceImportMode::InsertAll) {
            // In the update-or-insert mode this runs before the insert, so only products that
            // already existed get the last line's price here.
            if (!run(QStringLiteral("UPDATE product p JOIN kv_priceimport i ON p.productcode=i.code SET p.cost=i.price")))
                return false;
            report.updated = int(conn.affectedRows());
        }
        if (mode == PriceImportMode::UpdateOrInsert) {
            if (!run(insert + missing)) return false;
            report.inserted = int(conn.affectedRows());
            // A product just added by its first line whose later lines
            // give another price: the last line's price is its cost.
            if (!run(QStringLiteral("UPDATE product p JOIN kv_priceimport i ON p.productcode=i.code SET p.cost=i.price "
                                    "WHERE i.price<>i.firstprice AND p.cost=i.firstprice")))
                return false;
            report.updated += int(conn.affectedRows());
        } else if (mode == PriceImportMode::InsertAll) {
            // Every row is inserted, codes already in `product` included, and nothing is updated.
            if (!run(insert + QStringLiteral(" ORDER BY i.n"))) return false;
            report.inserted = int(conn.affectedRows());
        }
        return true;
    });
    // Runs whether the transaction succeeded or not; its own failure is not checked.
    conn.exec(QStringLiteral("DROP TEMPORARY TABLE IF EXISTS kv_priceimport"));
    if (!ok) return fail(report, QStringLiteral("Importen av prislisten feilet"), conn, failure, failureErr);
    LogLine(QStringLiteral("IMPORT: ") + path + QStringLiteral(": ") + report.summary());
    return true;
}

bool ImportDiscountList(Connection& conn, const QString& path, const DiscountListLayout& layout, ImportReport& report)
{
    report = ImportReport();
    QStringList lines;
    if (!ReadImportFile(path, lines, report.error, &report.note)) return false;
    // Unlike the price import, duplicates are not merged here; each accepted line becomes its own
    // row, and the SQL below picks the winner.
    QStringList rows;
    for (int i = 0; i < lines.size(); ++i) {
        const int lineNo = i + 1;
        if (lines[i].trimmed().isEmpty()) continue;
        ++report.lines;
        if (lines[i].size() > kMaxImportLine) {
            skip(report, lineNo, QStringLiteral("linjen er lengre enn %1 tegn").arg(kMaxImportLine));
            continue;
        }
        const DiscountLine d = ParseDiscountLine(lines[i], layout);
        if (!d.problem.isEmpty()) {
            skip(report, lineNo, d.problem);
            continue;
        }
        rows << QStringLiteral("(%1,%2,%3,%4)")
                    .arg(lineNo)
                    .arg(d.byGroup ? 1 : 0)
                    .arg(conn.quote(d.byGroup ? d.group : d.code), SqlDouble(d.discount.toDouble()));
    }
    // With no acceptable lines it returns true without logging a summary.
    if (rows.isEmpty()) return true;
    if (!loadTemp(conn, QStringLiteral("kv_discountimport"),
                  QStringLiteral("n INT, bygroup INT, k VARCHAR(40), discount DOUBLE, KEY (k)"), rows))
        return fail(report, QStringLiteral("Kan ikke lese rabattlisten inn"), conn);
    // Lines apply in file order: a later line for the same product or group wins.
    QString failure;
    unsigned failureErr = 0;
    auto run = [&](const QString& sql) {
        if (conn.exec(sql)) return true;
        failure = conn.lastError();
        failureErr = conn.lastErrno();
        return false;
    };
    const bool ok = conn.transaction([&] {
        if (!run(QStringLiteral(
                "UPDATE product p JOIN (SELECT d.k, d.discount FROM kv_discountimport d JOIN (SELECT k, MAX(n) AS n FROM "
                "kv_discountimport WHERE bygroup=1 GROUP BY k) m ON d.n=m.n) g ON p.productgroup=g.k SET p.discount=g.discount")))
            return false;
        report.updated = int(conn.affectedRows());
        if (!run(QStringLiteral(
                "UPDATE product p JOIN (SELECT d.k, d.discount FROM kv_discountimport d JOIN (SELECT k, MAX(n) AS n FROM "
                "kv_discountimport WHERE bygroup=0 GROUP BY k) m ON d.n=m.n) c ON p.productcode=c.k SET p.discount=c.discount")))
            return false;
        // A product changed by both statements is counted twice.
        report.updated += int(conn.affectedRows());
        // Cost and price follow the new discounts in the same transaction:
        // a broken import leaves neither discounts nor costs changed.
        if (!RecalculateAllProducts(conn)) {
            failure = conn.lastError();
            failureErr = conn.lastErrno();
            return false;
        }
        return true;
    });
    conn.exec(QStringLiteral("DROP TEMPORARY TABLE IF EXISTS kv_discountimport"));
    if (!ok) return fail(report, QStringLiteral("Importen av rabattlisten feilet"), conn, failure, failureErr);
    LogLine(QStringLiteral("IMPORT: ") + path + QStringLiteral(": ") + report.summary());
    return true;
}

// SET parts follow a fixed order. `values` receives the raw texts in the order of the ?s: the
// chosen SET values, then the group, then the vendor. Without any WHERE part, every product is
// changed. A cost raise of 10 on cost 200 gives 220. With nothing chosen the result is empty and
// `values` is left untouched.
QString PriceUpdateStatement(const PriceUpdate& u, QStringList* values)
{
    QStringList sets, vals;
    auto add = [&](bool on, const char* assignment, const QString& value) {
        if (!on) return;
        sets << QString::fromLatin1(assignment);
        vals << value;
    };
    add(u.raiseCost, "cost=cost+(cost*(?/100))", u.costPercent);
    add(u.setDiscount, "discount=?", u.discount);
    add(u.setDirectCost, "direct_cost=?", u.directCost);
    add(u.setFreight, "freight=?", u.freight);
    add(u.setAddPercent, "addpercent=?", u.addPercent);
    add(u.setAddSum, "addsum=?", u.addSum);
    add(u.setVatCode, "vatcode=?", u.vatCode);
    if (sets.isEmpty()) return {};
    QString sql = QStringLiteral("UPDATE product SET ") + sets.join(QLatin1Char(','));
    QStringList where;
    if (u.forGroup) {
        where << QStringLiteral("productgroup=?");
        vals << u.group;
    }
    if (u.forVendor) {
        where << QStringLiteral("vendor=?");
        vals << QString::number(u.vendorId);
    }
    if (!where.isEmpty()) sql += QStringLiteral(" WHERE ") + where.join(QStringLiteral(" AND "));
    if (values) *values = vals;
    return sql;
}

int RunPriceUpdate(Connection& conn, const PriceUpdate& u, QString& error)
{
    QStringList texts;
    const QString sql = PriceUpdateStatement(u, &texts);
    if (sql.isEmpty()) {
        error = QStringLiteral("Ingen endring er valgt.");
        return -1;
    }
    // Numbers are read as typed numbers; the group is text.
    QVariantList values;
    // The leading entries are the SET values. Example: a cost raise and a VAT code for one group
    // give texts [percent, code, group], so `numbers` is 2.
    const qsizetype numbers = texts.size() - (u.forGroup ? 1 : 0) - (u.forVendor ? 1 : 0);
    for (qsizetype i = 0; i < texts.size(); ++i) {
        if (i < numbers) {
            double v = 0;
            // A blank number is read as 0; anything TryTypedToDouble rejects stops the update
            // before it runs.
            if (!TryTypedToDouble(texts[i].trimmed().isEmpty() ? QStringLiteral("0") : texts[i], v)) {
                error = QStringLiteral("«%1» er ikke et tall.").arg(texts[i]);
                return -1;
            }
            values << v;
        } else if (u.forGroup && i == numbers) {
            values << texts[i];
        } else {
            // The vendor is bound from u.vendorId as a number, not from its text.
            values << u.vendorId;
        }
    }
    if (!conn.exec(sql, values)) {
        error = QStringLiteral("Kan ikke oppdatere prisene: ") + conn.lastError();
        // The failure log holds the statement without its values; a successful run logs both.
        LogLine(QStringLiteral("SQL ERROR: ") + sql);
        return -1;
    }
    LogLine(QStringLiteral("PRISJUSTERING: ") + sql + QStringLiteral(" [") + texts.join(QStringLiteral(", ")) +
            QLatin1Char(']'));
    // Returns the affected row count, or -1 on any refusal or failure, with the reason in `error`.
    return int(conn.affectedRows());
}

bool RecalculateAllProducts(Connection& conn)
{
    // There is no WHERE: every product is stamped with the current login and recomputed. Example:
    // cost 200, discount 10, freight 5 and direct cost 3 give real_cost 188; addsum 50 and
    // addpercent 25 give price 300, because price starts from cost and not real_cost.
    return conn.exec(QStringLiteral("UPDATE product SET `user`=%1, usergroup=%2, real_cost=cost-((cost/100)*discount)+"
                                    "freight+direct_cost, price=cost+addsum+((cost/100)*addpercent)")
                         .arg(CurrentSession().MyLoginID)
                         .arg(CurrentSession().MyLoginGroup));
}
