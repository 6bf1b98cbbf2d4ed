/*
 * Turns XML label templates into entries that hold either a usable sheet style or the reason why
 * there is none, and picks entries out by search words. ReadCatalogue gathers what each template
 * says in a Raw while it walks the XML. Only when the walk is over does it fill in the "equiv"
 * references, since a template may refer to one further down, and let Finish judge each result.
 */
#include "settings/labelcatalogue.h"

#include "document/app.h"

#include <QDir>
#include <QFile>
#include <QRegularExpression>
#include <QStandardPaths>
#include <QXmlStreamReader>

#include <algorithm>
#include <cmath>
#include <map>

namespace yorimaru {

namespace {

// A template file of the system is some tens of kilobytes; a larger one is not read.
constexpr qint64 kMaxCatalogueFileBytes = 8 * 1024 * 1024;

// A length of the templates in twips: "12.5mm", "72pt", "1in", "2cm"; a bare number is points.
std::optional<double> Twips(QStringView text) {
    const QString t = text.trimmed().toString();
    struct Unit {
        const char* suffix;
        double twips;
    };
    // Each suffix must have two letters, because chopped(2) below cuts off exactly that much:
    // "72pt" leaves 72, and 72 * 20 is 1440 twips, the same as "1in".
    static const Unit units[] = {
        {"mm", kTwipsPerMm}, {"cm", kTwipsPerMm * 10}, {"in", 1440}, {"pt", 20}};
    double factor = 20;
    QString number = t;
    for (const Unit& u : units) {
        if (t.endsWith(QLatin1String(u.suffix))) {
            factor = u.twips;
            number = t.chopped(2);
            break;
        }
    }
    bool ok = false;
    const double v = number.trimmed().toDouble(&ok);
    if (!ok || !std::isfinite(v) || v < 0 || v > 1e6) return std::nullopt;
    return v * factor;
}

int Round(double twips) { return int(std::lround(twips)); }

// The paper sizes of the templates' size attribute, in millimetres.
std::optional<std::pair<double, double>> PaperMm(const QString& size) {
    static const std::map<QString, std::pair<double, double>> papers = {
        {QStringLiteral("A4"), {210, 297}},
        {QStringLiteral("A5"), {148, 210}},
        {QStringLiteral("A6"), {105, 148}},
        {QStringLiteral("B5"), {176, 250}},
        {QStringLiteral("US-Letter"), {215.9, 279.4}},
        {QStringLiteral("US-Legal"), {215.9, 355.6}},
    };
    const auto it = papers.find(size);
    if (it == papers.end()) return std::nullopt;
    return it->second;
}

// What one template says, before it is judged. An empty optional is an absent or unreadable
// attribute; "bad" records that a label or layout length could not be read, or that a label count
// was missing or out of range.
struct Raw {
    CatalogueEntry entry;
    QString size, equiv;
    std::optional<double> paperW, paperH;
    QString labelKind;  // "rectangle", "round", "cd", "ellipse", ...
    int labels = 0;     // label elements
    int layouts = 0;    // layouts of the one label
    std::optional<double> w, h, r;
    std::optional<double> nx, ny, x0, y0, dx, dy;
    bool bad = false;
};

// Stops at the first refusal, so an entry ends with either a refusal or a style. The kind of label
// is tested before the dimensions, so that a round label without width and height is reported as
// round and not as unreadable.
void Finish(Raw& t) {
    CatalogueEntry& e = t.entry;
    auto refuse = [&](const QString& why) { e.refusal = why; };
    if (t.labels == 0) return refuse(QStringLiteral("ラベルの形が書かれていません"));
    if (t.labels > 1) return refuse(QStringLiteral("形の違うラベルが混ざっています"));
    if (t.labelKind == QLatin1String("round") || t.labelKind == QLatin1String("ellipse"))
        return refuse(QStringLiteral("丸いラベルです"));
    if (t.labelKind == QLatin1String("cd")) return refuse(QStringLiteral("CD ラベルです"));
    if (t.labelKind != QLatin1String("rectangle"))
        return refuse(QStringLiteral("使えない形のラベルです"));
    if (t.layouts != 1) return refuse(QStringLiteral("ラベルの並びが複数あります"));
    if (t.bad || !t.w || !t.h || !t.nx || !t.ny || !t.x0 || !t.y0)
        return refuse(QStringLiteral("寸法が読めません"));
    double pw = 0, ph = 0;
    // A size name that PaperMm knows wins over the template's own width and height, which serve
    // only for other names.
    if (const auto mm = PaperMm(t.size)) {
        pw = mm->first * kTwipsPerMm;
        ph = mm->second * kTwipsPerMm;
    } else if (t.paperW && t.paperH) {
        pw = *t.paperW;
        ph = *t.paperH;
    } else {
        return refuse(QStringLiteral("用紙の大きさが分かりません"));
    }
    const double n = *t.nx * *t.ny;
    if (n > kLabelMax)
        return refuse(QStringLiteral("ラベルが %1 面あります (%2 面まで)").arg(n).arg(kLabelMax));
    SheetStyle s{};
    s.name = (e.brand + QLatin1Char(' ') + e.part).trimmed();
    s.paperWidth = Round(pw);
    s.paperHeight = Round(ph);
    s.preCut = true;
    s.originX = Round(*t.x0);
    s.originY = Round(*t.y0);
    s.columns = int(*t.nx);
    s.rows = int(*t.ny);
    // With a single column or row there is no next label to step to, so dx or dy is ignored and
    // the pitch is 0.
    s.columnPitch = s.columns > 1 ? Round(t.dx.value_or(0)) : 0;
    s.rowPitch = s.rows > 1 ? Round(t.dy.value_or(0)) : 0;
    s.labelCount = s.columns * s.rows;
    s.labelWidth = Round(*t.w);
    s.labelHeight = Round(*t.h);
    s.cornerRadius = Round(t.r.value_or(0));
    if (const QString why = SheetStyleProblem(s); !why.isEmpty()) return refuse(why);
    e.style = s;
}

}  // namespace

std::vector<CatalogueEntry> ReadCatalogue(const QByteArray& xml) {
    std::vector<Raw> raws;
    QXmlStreamReader x(xml);
    // Points into raws, whose elements may move when it grows, so it is set anew after each
    // emplace_back. It is null outside a template, and label and layout elements found there are
    // skipped.
    Raw* t = nullptr;
    int depth = 0, templateDepth = -1;
    // atEnd is also true after an XML error; the templates begun before the error still go through
    // the steps below.
    while (!x.atEnd()) {
        const QXmlStreamReader::TokenType token = x.readNext();
        if (token == QXmlStreamReader::StartElement) {
            ++depth;
            const QStringView name = x.name();
            const QXmlStreamAttributes a = x.attributes();
            if (name == QLatin1String("Template")) {
                raws.emplace_back();
                t = &raws.back();
                templateDepth = depth;
                t->entry.brand = a.value(QLatin1String("brand")).toString();
                t->entry.part = a.value(QLatin1String("part")).toString();
                t->entry.description = a.value(QLatin1String("description")).toString();
                t->size = a.value(QLatin1String("size")).toString();
                t->equiv = a.value(QLatin1String("equiv")).toString();
                if (a.hasAttribute(QLatin1String("width")))
                    t->paperW = Twips(a.value(QLatin1String("width")));
                if (a.hasAttribute(QLatin1String("height")))
                    t->paperH = Twips(a.value(QLatin1String("height")));
            } else if (t && name.startsWith(QLatin1String("Label-"))) {
                ++t->labels;
                t->labelKind = name.mid(6).toString();
                auto take = [&](const char* key, std::optional<double>& into) {
                    if (!a.hasAttribute(QLatin1String(key))) return;
                    into = Twips(a.value(QLatin1String(key)));
                    if (!into) t->bad = true;
                };
                take("width", t->w);
                take("height", t->h);
                take("round", t->r);
            } else if (t && name == QLatin1String("Layout")) {
                ++t->layouts;
                auto count = [&](const char* key, std::optional<double>& into) {
                    bool ok = false;
                    const int n = a.value(QLatin1String(key)).toInt(&ok);
                    if (ok && n >= 1 && n <= 1000)
                        into = n;
                    else
                        t->bad = true;
                };
                // Unlike a count, a length may be absent and is then 0: a layout with only nx and
                // ny has its origin at 0, 0.
                auto length = [&](const char* key, std::optional<double>& into) {
                    into = a.hasAttribute(QLatin1String(key)) ? Twips(a.value(QLatin1String(key)))
                                                              : std::optional<double>(0);
                    if (!into) t->bad = true;
                };
                count("nx", t->nx);
                count("ny", t->ny);
                length("x0", t->x0);
                length("y0", t->y0);
                length("dx", t->dx);
                length("dy", t->dy);
            }
        } else if (token == QXmlStreamReader::EndElement) {
            // depth is lowered only after this test, so an end tag is compared at the depth of its
            // own start tag, and the end of an inner element leaves t in place.
            if (depth == templateDepth) {
                t = nullptr;
                templateDepth = -1;
            }
            --depth;
        }
    }
    // A template "equiv" another of its maker takes that one's label and layout.
    std::vector<CatalogueEntry> out;
    for (Raw& r : raws) {
        // Only a template without a label of its own borrows one. A template filled in earlier in
        // this loop has a label by now and can itself be borrowed from; when no match is found,
        // Finish refuses this one for having no label.
        if (!r.equiv.isEmpty() && r.labels == 0) {
            const auto same = std::find_if(raws.begin(), raws.end(), [&](const Raw& o) {
                return o.entry.brand == r.entry.brand && o.entry.part == r.equiv && o.labels > 0;
            });
            if (same != raws.end()) {
                // The copy also brings the other template's entry, perhaps with its style or
                // refusal already set, so this one's entry is put back. Its own paper size stays
                // too, if it names one.
                const CatalogueEntry keep = r.entry;
                const QString size = r.size.isEmpty() ? same->size : r.size;
                r = *same;
                r.entry = keep;
                r.size = size;
            }
        }
        Finish(r);
        out.push_back(r.entry);
    }
    return out;
}

std::vector<CatalogueEntry> ReadCatalogueFolder(const QString& folder) {
    std::vector<CatalogueEntry> out;
    const QDir dir(folder);
    for (const QString& name :
         dir.entryList({QStringLiteral("*.xml")}, QDir::Files | QDir::Readable, QDir::Name)) {
        QFile f(dir.filePath(name));
        if (f.size() > kMaxCatalogueFileBytes || !f.open(QIODevice::ReadOnly)) continue;
        std::vector<CatalogueEntry> some = ReadCatalogue(f.readAll());
        out.insert(out.end(), some.begin(), some.end());
    }
    return out;
}

QStringList SystemCatalogueFolders() {
    QStringList out;
    for (const QString& base :
         QStandardPaths::standardLocations(QStandardPaths::GenericDataLocation)) {
        const QString d = base + QStringLiteral("/libglabels-3.0/templates");
        if (QDir(d).exists() && !out.contains(d)) out << d;
    }
    return out;
}

std::vector<CatalogueEntry> SearchCatalogue(const std::vector<CatalogueEntry>& entries,
                                            const QString& query) {
    // Compatibility normalisation makes "Ａ４" and "a4" equal after case folding, and turns a
    // full-width blank into a plain one, at which the query is split.
    auto fold = [](const QString& s) {
        return s.normalized(QString::NormalizationForm_KC).toCaseFolded();
    };
    const QStringList words =
        fold(query).split(QRegularExpression(QStringLiteral("\\s+")), Qt::SkipEmptyParts);
    std::vector<CatalogueEntry> out;
    for (const CatalogueEntry& e : entries) {
        const QString text = fold(e.brand + u' ' + e.part + u' ' + e.description);
        // A word may match inside a longer one and in any of the three fields. A blank query has
        // no words, so all_of is true and every entry is returned.
        if (std::all_of(words.begin(), words.end(),
                        [&](const QString& w) { return text.contains(w); }))
            out.push_back(e);
    }
    return out;
}

}  // namespace yorimaru
