/*
 * Turns a layout's text pattern into the words a frame prints. piecesOf cuts the pattern into runs
 * of literal words and {field} pieces, fieldValue looks each field up in the photo's
 * BorderSettingInfo, and fill joins the values, keeping a run of words only when the fields beside
 * it print something. fieldsOf and keyFor read a pattern without any photo, and formatDate
 * rewrites the photo's date text. The fact functions hand over to ExposureFields, so every place
 * that prints a fact prints it alike.
 */
#include "core/layouts/FieldText.h"

#include "core/frame/ExposureFields.h"
#include "core/frame/FrameKeys.h"
#include "core/logos/LogoMarks.h"

#include <QDateTime>
#include <QLocale>

namespace {

// A pattern cut into its words and its fields.
struct Piece {
    // True for a {field}, false for a run of literal words.
    bool field = false;
    QString text; // the words, or the field's name with its format
};

// Ordinary characters collect in `words` and are flushed as one piece whenever a field starts, so
// two word pieces never stand side by side. Example: "{model} · {lens}" gives field "model", words
// " · ", field "lens".
QList<Piece> piecesOf(const QString& pattern) {
    QList<Piece> pieces;
    QString words;
    qsizetype i = 0;
    while (i < pattern.size()) {
        const QChar c = pattern.at(i);
        if (c == QLatin1Char('{')) {
            const qsizetype close = pattern.indexOf(QLatin1Char('}'), i + 1);
            // Only braces with at least one character between them make a field; "{}" and a "{"
            // with no later "}" fall through to the append below and stay literal characters.
            if (close > i + 1) {
                if (!words.isEmpty())
                    pieces.append({false, words});
                words.clear();
                // The inner text is trimmed, so "{ date:yyyy }" becomes "date:yyyy"; a second "{"
                // inside belongs to the field's text, because the search stops at the first "}".
                pieces.append({true, pattern.mid(i + 1, close - i - 1).trimmed()});
                i = close + 1;
                continue;
            }
        }
        words.append(c);
        ++i;
    }
    if (!words.isEmpty())
        pieces.append({false, words});
    return pieces;
}

// Custom texts are counted from 0 here; an index outside the list gives an empty text, which fill
// treats as a field that prints nothing.
QString customText(const BorderSettingInfo& border, int index) {
    return index >= 0 && index < border.customTextList.size() ? border.customTextList.at(index).text
                                                              : QString();
}

QString placeText(const BorderSettingInfo& border) {
    // Only the first custom text of the address type counts; with none the place is empty.
    for (const CustomText& custom : border.customTextList) {
        if (custom.type == CustomText::addressType)
            return custom.text;
    }
    return {};
}

// The source's border must be set; fill checks it before calling. The name is what stands before
// the first colon, so "date" and "date:yyyy" both select the date.
QString fieldValue(const QString& field, const FieldText::Source& source) {
    const BorderSettingInfo& border = *source.border;
    const QString name = field.section(QLatin1Char(':'), 0, 0).trimmed();
    if (name == QStringLiteral("make"))
        return border.cameraBrand;
    if (name == QStringLiteral("model"))
        return border.cameraModel;
    // The model without a leading maker's name, for a frame that prints the
    // maker just before it ("Canon" then "EOS 5D", not "Canon Canon EOS 5D").
    if (name == QStringLiteral("shortModel"))
        return LogoMarks::withoutLeadingBrand(border.cameraModel, border.cameraBrand);
    if (name == QStringLiteral("lens"))
        return border.lensModel;
    if (name == QStringLiteral("date")) {
        // The format is everything after the first colon, kept as written, so "date:HH:mm" formats
        // with "HH:mm"; "date:" gives an empty format, which formatDate answers with the date text
        // unchanged.
        const qsizetype colon = field.indexOf(QLatin1Char(':'));
        const QString format = colon >= 0 ? field.mid(colon + 1) : source.dateFormat;
        return FieldText::formatDate(border.shootDateTime, format);
    }
    if (name == QStringLiteral("exposure"))
        return FieldText::exposureLine(border,
                                       source.facts.isEmpty() ? FieldText::classicFacts() : source.facts);
    if (name == QStringLiteral("place"))
        return placeText(border);
    // "custom1" reads index 0; "custom", "customX" and "custom0" give an empty text, because the
    // number fails to parse or falls below the list.
    if (name.startsWith(QStringLiteral("custom"))) {
        bool ok = false;
        const int n = name.mid(6).toInt(&ok);
        return ok ? customText(border, n - 1) : QString();
    }
    // Any other name, known or not, is left to ExposureFields.
    return FieldText::fact(border, name);
}

} // namespace

namespace FieldText {

// A pattern without fields comes back unchanged even without a border; a pattern with fields but
// no border gives an empty text.
QString fill(const QString& pattern, const Source& source) {
    const QList<Piece> pieces = piecesOf(pattern);
    bool anyField = false;
    for (const Piece& piece : pieces)
        anyField = anyField || piece.field;
    if (!anyField || !source.border)
        return anyField ? QString() : pattern;

    // The fields' values first, then the words that stand between printed
    // ones.
    QList<QString> values;
    // A value of blanks only prints nothing.
    for (const Piece& piece : pieces) {
        // Word pieces get an empty placeholder, so values stays index-aligned with pieces.
        const QString value = piece.field ? fieldValue(piece.text, source) : QString();
        values.append(value.trimmed().isEmpty() ? QString() : value);
    }
    // Walks back to the nearest field, passing over word pieces, and reports whether that field
    // prints; with no field before it, the answer is false.
    const auto printedBefore = [&](qsizetype i) {
        for (qsizetype j = i - 1; j >= 0; --j) {
            if (pieces.at(j).field && !values.at(j).isEmpty())
                return true;
            if (pieces.at(j).field)
                return false;
        }
        return false;
    };
    const auto printedAfter = [&](qsizetype i) {
        for (qsizetype j = i + 1; j < pieces.size(); ++j) {
            if (pieces.at(j).field && !values.at(j).isEmpty())
                return true;
            if (pieces.at(j).field)
                return false;
        }
        return false;
    };
    // These two only tell whether a word piece lies before the first field, after the last, or
    // between two.
    const auto hasFieldBefore = [&](qsizetype i) {
        for (qsizetype j = 0; j < i; ++j) {
            if (pieces.at(j).field)
                return true;
        }
        return false;
    };
    const auto hasFieldAfter = [&](qsizetype i) {
        for (qsizetype j = i + 1; j < pieces.size(); ++j) {
            if (pieces.at(j).field)
                return true;
        }
        return false;
    };
    QString result;
    for (qsizetype i = 0; i < pieces.size(); ++i) {
        if (pieces.at(i).field) {
            result += values.at(i);
            continue;
        }
        const bool before = hasFieldBefore(i);
        const bool after = hasFieldAfter(i);
        bool keep = false;
        // Example for "{model} · {lens}" with model "EOS R5" and no lens: the " · " piece has
        // fields on both sides and printedAfter is false, so only "EOS R5" prints. Leading words
        // hang on the next field, trailing words on the previous one.
        if (before && after)
            keep = printedBefore(i) && printedAfter(i);
        else if (before)
            keep = printedBefore(i);
        else
            keep = printedAfter(i);
        if (keep)
            result += pieces.at(i).text;
    }
    return result;
}

// Fields are listed in pattern order with repeats kept.
QStringList fieldsOf(const QString& pattern) {
    QStringList fields;
    for (const Piece& piece : piecesOf(pattern)) {
        if (piece.field)
            fields.append(piece.text.section(QLatin1Char(':'), 0, 0).trimmed());
    }
    return fields;
}

QString keyFor(const QString& pattern) {
    static const QHash<QString, QString> keys{
        {QStringLiteral("{make}"), FrameKeys::cameraBrand},
        {QStringLiteral("{model}"), FrameKeys::cameraModel},
        {QStringLiteral("{lens}"), FrameKeys::lensModel},
        {QStringLiteral("{date}"), FrameKeys::shootDateTime},
        {QStringLiteral("{exposure}"), FrameKeys::rightInfo},
    };
    // Only these five exact patterns, after trimming, map to frame keys; "{date:yyyy}" or "{model}
    // {lens}" get the pattern itself, untrimmed, as their key.
    return keys.value(pattern.trimmed(), pattern);
}

QString formatDate(const QString& date, const QString& format) {
    if (format.trimmed().isEmpty())
        return date;
    // The trimmed date must match this layout exactly; anything else, such as a date without
    // seconds, is returned as it came.
    const QDateTime parsed = QDateTime::fromString(date.trimmed(), QStringLiteral("yyyy-MM-dd HH:mm:ss"));
    if (!parsed.isValid())
        return date;
    // Month and day names in English whatever the machine's language, so
    // both programs print the same frame.
    return QLocale::c().toString(parsed, format);
}

// The facts' names and texts are ExposureFields': the exposure line, the
// info rows and the frame's {fields} print a fact alike.
QString fact(const BorderSettingInfo& border, const QString& field) {
    return ExposureFields::text(border, field);
}

QString exposureLine(const BorderSettingInfo& border, const QStringList& facts) {
    return ExposureFields::line(border, facts);
}

QStringList allFacts() {
    return ExposureFields::all();
}

QStringList classicFacts() {
    return ExposureFields::classicLine();
}

} // namespace FieldText
