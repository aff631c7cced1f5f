/*
 * Turns the bytes of a CSV file into records that know their starting line, and turns fields back
 * into CSV text. parseCsv() checks the encoding first, then feeds libcsv one physical line at a
 * time; the callbacks collect fields in a ParseState and move each finished record into the
 * CsvContent. A failure is returned in CsvContent::error, not thrown.
 */
#include "interchange/csv/csvfile.h"

#include <QFile>
#include <QStringDecoder>

#include <csv.h>

namespace ovaft::csv {

namespace {

// Shared by the parse loop and the libcsv callbacks, which get it as their context pointer. The
// loop opens a record and notes its line; onRecordEnd() closes it.
struct ParseState {
    CsvContent* out = nullptr;
    QStringList fields;
    int recordLine = 0;
    bool recordOpen = false;  // a record has begun and not yet ended
};

void onField(void* data, size_t length, void* context) {
    auto* state = static_cast<ParseState*>(context);
    state->fields << QString::fromUtf8(static_cast<const char*>(data), static_cast<qsizetype>(length));
}

void onRecordEnd(int /*terminator*/, void* context) {
    auto* state = static_cast<ParseState*>(context);
    state->out->records.push_back(CsvRecord{state->recordLine, std::move(state->fields)});
    // The list was moved from, so it is set to a fresh empty one before the next record's fields
    // arrive.
    state->fields = QStringList();
    state->recordOpen = false;
}

bool isBlankLine(const char* begin, const char* end) {
    for (const char* p = begin; p < end; ++p) {
        if (*p != ' ' && *p != '\t' && *p != '\r' && *p != '\n') return false;
    }
    return true;
}

// Where the first invalid UTF-8 sequence is, as a line number (1-based).
std::optional<int> firstBadUtf8Line(const QByteArray& bytes) {
    // Each line gets a fresh decoder. Splitting at LF cannot cut a valid sequence, because that
    // byte does not occur inside a multi-byte UTF-8 character.
    int line = 1;
    qsizetype start = 0;
    while (start < bytes.size()) {
        qsizetype end = bytes.indexOf('\n', start);
        if (end < 0) end = bytes.size();
        QStringDecoder decoder(QStringDecoder::Utf8);
        (void)QString(decoder(QByteArrayView(bytes.constData() + start, end - start)));
        if (decoder.hasError()) return line;
        ++line;
        start = end + 1;
    }
    return std::nullopt;
}

}  // namespace

CsvContent parseCsv(const QByteArray& input) {
    CsvContent content;
    QByteArray bytes = input;
    if (bytes.startsWith("\xEF\xBB\xBF")) bytes.remove(0, 3);

    {
        QStringDecoder decoder(QStringDecoder::Utf8);
        (void)QString(decoder(bytes));
        if (decoder.hasError()) {
            // When no line shows the error by itself, the line is 0, meaning the file as a whole.
            content.error = CsvError{firstBadUtf8Line(bytes).value_or(0),
                                     QStringLiteral("the file is not UTF-8 text (save it as \"CSV UTF-8\")")};
            return content;
        }
    }

    csv_parser parser;
    // Strict mode makes a misplaced quote an error, and the second flag does the same for a quoted
    // field still open at the end.
    if (csv_init(&parser, CSV_STRICT | CSV_STRICT_FINI) != 0) {
        content.error = CsvError{0, QStringLiteral("the CSV reader could not be set up")};
        return content;
    }
    ParseState state;
    state.out = &content;

    // The bytes go to the parser one physical line at a time (a line ends with
    // LF, CR LF or a lone CR), so the line on which each record starts is known
    // even when a quoted field holds line breaks.
    const char* data = bytes.constData();
    const char* const end = data + bytes.size();
    int line = 1;
    while (data < end) {
        const char* lineEnd = data;
        while (lineEnd < end && *lineEnd != '\n' && *lineEnd != '\r') ++lineEnd;
        if (lineEnd < end) {
            if (*lineEnd == '\r' && lineEnd + 1 < end && lineEnd[1] == '\n') ++lineEnd;
            ++lineEnd;
        }
        if (!state.recordOpen && !isBlankLine(data, lineEnd)) {
            state.recordOpen = true;
            state.recordLine = line;
        }
        const size_t length = static_cast<size_t>(lineEnd - data);
        // csv_parse() returns how many bytes it took, and fewer than given means it stopped at an
        // error.
        if (csv_parse(&parser, data, length, onField, onRecordEnd, &state) != length) {
            content.error = CsvError{line, QStringLiteral("a double quote is out of place: a field that holds commas, "
                                                          "quotes or line breaks must be enclosed in double quotes, "
                                                          "and each double quote inside it doubled")};
            csv_free(&parser);
            return content;
        }
        data = lineEnd;
        ++line;
    }
    // This call also delivers a last record that has no line break, so it is needed for
    // well-formed files too.
    if (csv_fini(&parser, onField, onRecordEnd, &state) != 0) {
        content.error = CsvError{state.recordLine, QStringLiteral("a quoted field is not closed before the end of the file")};
    }
    csv_free(&parser);
    return content;
}

CsvContent readCsvFile(const QString& path) {
    QFile file(path);
    if (!file.open(QIODevice::ReadOnly)) {
        CsvContent content;
        content.error = CsvError{0, QStringLiteral("cannot read ") + path + QStringLiteral(": ") + file.errorString()};
        return content;
    }
    return parseCsv(file.readAll());
}

// Blanks and tabs at either end force quotes because a reader such as parseCsv() drops them from
// unquoted fields. For example, a"b is written as "a""b".
QString csvField(const QString& value) {
    bool quote = value.startsWith(u' ') || value.endsWith(u' ') || value.startsWith(u'\t') || value.endsWith(u'\t');
    for (const QChar c : value) {
        if (c == u',' || c == u'"' || c == u'\n' || c == u'\r') {
            quote = true;
            break;
        }
    }
    if (!quote) return value;
    QString quoted = value;
    quoted.replace(u'"', QStringLiteral("\"\""));
    return u'"' + quoted + u'"';
}

QString csvLine(const QStringList& fields) {
    QString line;
    for (qsizetype i = 0; i < fields.size(); ++i) {
        if (i > 0) line += u',';
        line += csvField(fields.at(i));
    }
    line += u'\n';
    return line;
}

}  // namespace ovaft::csv
