/*
 * Implements a device that gathers small writes and passes them to its target in large blocks, and
 * a minimal XML writer built on it. XmlOut composes each line in line_, writes it to the
 * BlockWriter, and keeps a stack of open element names. end() and finish() pop that stack;
 * finish() closes whatever is still open and pushes the buffered rest to the target.
 */
#include "exports/amounts.h"

#include "core/felles.h"

BlockWriter::BlockWriter(QIODevice* target, qsizetype block) : target_(target), block_(block)
{
    // Room for one block plus slack, so a write that crosses the block size rarely reallocates.
    buf_.reserve(block_ + 4096);
    // Unbuffered, so QIODevice keeps no second buffer in front of buf_.
    open(QIODevice::WriteOnly | QIODevice::Unbuffered);
}

BlockWriter::~BlockWriter() = default;

qint64 BlockWriter::writeData(const char* data, qint64 len)
{
    if (failed_) return -1;
    buf_.append(data, qsizetype(len));
    // The whole buffer is flushed once it reaches block_. A failed flush makes this write report
    // -1 even though its bytes were appended.
    if (buf_.size() >= block_ && !flushAll()) return -1;
    return len;
}

bool BlockWriter::flushAll()
{
    if (failed_) return false;
    // A short write counts as a failure, and the buffer is emptied either way.
    if (!buf_.isEmpty() && target_->write(buf_) != buf_.size()) failed_ = true;
    buf_.resize(0);  // keeps the block's room
    return !failed_;
}

XmlOut::XmlOut(QIODevice* target) : out_(target) {}

void XmlOut::startDocument(const char* root, const QString& ns)
{
    line_ = QByteArrayLiteral("<?xml version=\"1.0\" encoding=\"UTF-8\"?>\n<");
    line_ += root;
    line_ += " xmlns=\"";
    escaped(ns.toUtf8());
    line_ += "\">\n";
    out_.write(line_);
    // open_ keeps the name pointers, not copies, so each name must live until its end() call;
    // string literals do.
    open_.push_back(root);
}

void XmlOut::indent()
{
    line_.resize(0);
    // Two blanks per open element, so at depth 3 a line starts with six blanks.
    line_.append(qsizetype(open_.size() * 2), ' ');
}

void XmlOut::start(const char* name)
{
    indent();
    line_ += '<';
    line_ += name;
    line_ += ">\n";
    out_.write(line_);
    open_.push_back(name);
}

void XmlOut::end()
{
    if (open_.empty()) return;
    const char* name = open_.back();
    open_.pop_back();
    indent();
    line_ += "</";
    line_ += name;
    line_ += ">\n";
    out_.write(line_);
}

void XmlOut::escaped(const QByteArray& u)
{
    for (const char ch : u) {
        const unsigned char c = static_cast<unsigned char>(ch);
        switch (c) {
        case '&': line_ += "&amp;"; break;
        case '<': line_ += "&lt;"; break;
        case '>': line_ += "&gt;"; break;
        case '"': line_ += "&quot;"; break;
        default:
            // Bytes of 0x80 and above, which are parts of UTF-8 sequences, pass through. Only
            // control bytes other than tab, LF and CR are dropped.
            if (c >= 0x20 || c == '\t' || c == '\n' || c == '\r') line_ += ch;
        }
    }
}

void XmlOut::text(const char* name, const QString& value) { text(name, value.toUtf8()); }

void XmlOut::text(const char* name, const QByteArray& utf8Value)
{
    indent();
    line_ += '<';
    line_ += name;
    line_ += '>';
    escaped(utf8Value);
    line_ += "</";
    line_ += name;
    line_ += ">\n";
    out_.write(line_);
}

bool XmlOut::finish()
{
    while (!open_.empty()) end();
    return out_.flushAll();
}
