#pragma once
// Streaming output for the exported files. Amounts in them are whole øre
// (ToOre, OreText, OreBytes in core/felles), so every sum adds up exactly.
#include <QByteArray>
#include <QIODevice>
#include <QString>

#include "core/felles.h"

#include <cstdint>
#include <vector>

// Collects what an XML writer writes (many small pieces) and hands it to
// the target in large blocks: a file written piece by piece spends most
// of its time in the device's bookkeeping. flushAll() passes on the rest;
// a failed write of the target makes every later write fail.
class BlockWriter : public QIODevice {
public:
    explicit BlockWriter(QIODevice* target, qsizetype block = 1 << 20);
    ~BlockWriter() override;
    bool flushAll();

protected:
    qint64 readData(char*, qint64) override { return -1; }
    qint64 writeData(const char* data, qint64 len) override;

private:
    QIODevice* target_;
    QByteArray buf_;
    qsizetype block_;
    bool failed_ = false;
};

// A plain streaming XML writer for large files: elements and text only
// (no attributes), UTF-8, indented by two blanks per level, written in
// large blocks to the target. Characters XML 1.0 cannot carry (control
// characters other than tab and line breaks) are left out.
class XmlOut {
public:
    explicit XmlOut(QIODevice* target);
    // The XML declaration and the root element with its default namespace.
    void startDocument(const char* root, const QString& ns);
    void start(const char* name);
    void end();
    void text(const char* name, const QString& value);
    void text(const char* name, const QByteArray& utf8Value);
    // Ends every open element and passes the rest on; false when a write failed.
    bool finish();

private:
    void indent();
    void escaped(const QByteArray& utf8);
    BlockWriter out_;
    QByteArray line_;
    std::vector<const char*> open_;
};
