#include "settings/initext.h"

#include <QDataStream>
#include <QDateTime>
#include <QIODevice>
#include <QPoint>
#include <QRect>
#include <QSize>
#include <QStringList>

namespace yorimaru {

namespace {

#ifdef Q_OS_WIN
constexpr char kEol[] = "\r\n";
#else
constexpr char kEol[] = "\n";
#endif

bool IsHexDigit(char16_t c) {
    return (c >= u'0' && c <= u'9') || (c >= u'a' && c <= u'f') || (c >= u'A' && c <= u'F');
}

void AppendHex(QByteArray& out, char16_t c, int digits) {
    static const char hex[] = "0123456789ABCDEF";
    for (int shift = 4 * (digits - 1); shift >= 0; shift -= 4) out += hex[(c >> shift) & 0xF];
}

// Letters, digits, "_", "-" and "." as they are; "/" (between groups) as "\"; other characters
// up to U+00FF as %XX, the rest as %UXXXX.
void AppendKey(QByteArray& out, const QString& key) {
    for (const QChar qc : key) {
        const char16_t c = qc.unicode();
        if (c == u'/') {
            out += '\\';
        } else if ((c >= u'a' && c <= u'z') || (c >= u'A' && c <= u'Z') ||
                   (c >= u'0' && c <= u'9') || c == u'_' || c == u'-' || c == u'.') {
            out += char(c);
        } else if (c <= 0xFF) {
            out += '%';
            AppendHex(out, c, 2);
        } else {
            out += "%U";
            AppendHex(out, c, 4);
        }
    }
}

// One value's text. Control characters, quotes and backslashes are escaped; a "\x" escape is
// followed by an escaped hex digit so that the digit does not join it. Text holding ";", "," or
// "=", or with a blank at either end, is quoted. Values of the binary forms (@ByteArray and the
// others) keep their characters as bytes, the rest are UTF-8.
void AppendValue(QByteArray& out, const QString& text) {
    const bool bytes = text.startsWith(QLatin1String("@ByteArray(")) ||
                       text.startsWith(QLatin1String("@Variant(")) ||
                       text.startsWith(QLatin1String("@DateTime("));
    const qsizetype start = out.size();
    bool quote = false;
    bool hexBefore = false;  // the last thing written was a \x or \0 escape
    QString run;             // plain characters waiting to be written as UTF-8
    auto flush = [&] {
        if (!run.isEmpty()) out += run.toUtf8();
        run.clear();
    };
    for (const QChar qc : text) {
        const char16_t c = qc.unicode();
        if (c == u';' || c == u',' || c == u'=') quote = true;
        if (hexBefore && IsHexDigit(c)) {
            out += "\\x";
            out += QByteArray::number(uint(c), 16);
            continue;
        }
        hexBefore = false;
        const char* named = nullptr;
        switch (c) {
            case u'\0':
                named = "\\0";
                hexBefore = true;
                break;
            case u'\a':
                named = "\\a";
                break;
            case u'\b':
                named = "\\b";
                break;
            case u'\f':
                named = "\\f";
                break;
            case u'\n':
                named = "\\n";
                break;
            case u'\r':
                named = "\\r";
                break;
            case u'\t':
                named = "\\t";
                break;
            case u'\v':
                named = "\\v";
                break;
            case u'"':
                named = "\\\"";
                break;
            case u'\\':
                named = "\\\\";
                break;
            default:
                break;
        }
        if (named) {
            flush();
            out += named;
        } else if (c <= 0x1F || (c >= 0x7F && bytes)) {
            flush();
            out += "\\x";
            out += QByteArray::number(uint(c), 16);
            hexBefore = true;
        } else if (bytes) {
            out += char(c);
        } else {
            run += qc;
        }
    }
    flush();
    if (quote || (out.size() > start && (out.at(start) == ' ' || out.back() == ' '))) {
        out.insert(start, '"');
        out += '"';
    }
}

// A value in the text form QSettings gives it: strings as they are (an "@" at the start doubled,
// one holding a NUL character marked), the other types in their "@Type(...)" forms.
QString ValueText(const QVariant& v) {
    switch (v.metaType().id()) {
        case QMetaType::UnknownType:
            return QStringLiteral("@Invalid()");
        case QMetaType::QByteArray:
            return QStringLiteral("@ByteArray(") + QString::fromLatin1(v.toByteArray()) + u')';
        case QMetaType::QString:
        case QMetaType::LongLong:
        case QMetaType::ULongLong:
        case QMetaType::Int:
        case QMetaType::UInt:
        case QMetaType::Bool:
        case QMetaType::Float:
        case QMetaType::Double: {
            QString s = v.toString();
            if (s.contains(QChar::Null)) return QStringLiteral("@String(") + s + u')';
            if (s.startsWith(u'@')) s.prepend(u'@');
            return s;
        }
        case QMetaType::QRect: {
            const QRect r = v.toRect();
            return QStringLiteral("@Rect(%1 %2 %3 %4)")
                .arg(r.x())
                .arg(r.y())
                .arg(r.width())
                .arg(r.height());
        }
        case QMetaType::QSize: {
            const QSize s = v.toSize();
            return QStringLiteral("@Size(%1 %2)").arg(s.width()).arg(s.height());
        }
        case QMetaType::QPoint: {
            const QPoint p = v.toPoint();
            return QStringLiteral("@Point(%1 %2)").arg(p.x()).arg(p.y());
        }
        default: {
            const bool dateTime = v.metaType().id() == QMetaType::QDateTime;
            QByteArray data;
            {
                QDataStream s(&data, QIODevice::WriteOnly);
                s.setVersion(dateTime ? QDataStream::Qt_5_6 : QDataStream::Qt_4_0);
                s << v;
            }
            return QLatin1String(dateTime ? "@DateTime(" : "@Variant(") +
                   QString::fromLatin1(data) + u')';
        }
    }
}

void AppendEntry(QByteArray& out, const QVariant& v) {
    const int type = v.metaType().id();
    if (type == QMetaType::QStringList ||
        (type == QMetaType::QVariantList && v.toList().size() != 1)) {
        const QVariantList items = v.toList();
        if (items.isEmpty()) {
            out += "@Invalid()";
            return;
        }
        for (qsizetype i = 0; i < items.size(); ++i) {
            if (i) out += ", ";
            AppendValue(out, ValueText(items[i]));
        }
        return;
    }
    AppendValue(out, ValueText(v));
}

}  // namespace

QByteArray IniText(const QMap<QString, QVariant>& keys) {
    // Sections in the order of their first key, [General] (keys without a section) first.
    QList<QString> order;
    QMap<QString, QList<QMap<QString, QVariant>::const_iterator>> sections;
    for (auto it = keys.cbegin(); it != keys.cend(); ++it) {
        const qsizetype slash = it.key().indexOf(u'/');
        const QString section = slash < 0 ? QString() : it.key().left(slash);
        if (!sections.contains(section)) {
            if (section.isEmpty())
                order.prepend(section);
            else
                order.append(section);
        }
        sections[section].append(it);
    }
    QByteArray out;
    for (const QString& section : order) {
        if (!out.isEmpty()) out += kEol;
        QByteArray name;
        AppendKey(name, section);
        if (name.isEmpty())
            out += "[General]";
        else if (name.compare("general", Qt::CaseInsensitive) == 0)
            out += "[%General]";
        else
            out += '[' + name + ']';
        out += kEol;
        for (const auto& it : sections[section]) {
            const qsizetype slash = it.key().indexOf(u'/');
            AppendKey(out, slash < 0 ? it.key() : it.key().mid(slash + 1));
            out += '=';
            AppendEntry(out, it.value());
            out += kEol;
        }
    }
    return out;
}

}  // namespace yorimaru
