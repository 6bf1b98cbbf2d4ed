#pragma once

// Helpers shared by the label file and file command tests.

#include "document/app.h"

#include <QByteArray>
#include <QFile>
#include <QString>

#include <gtest/gtest.h>

#include <string>
#include <type_traits>

#ifdef Q_OS_UNIX
#include <fcntl.h>
#include <sys/resource.h>
#include <sys/stat.h>
#include <unistd.h>
#include <csignal>
#include <thread>
#endif

namespace yorimaru::test {

inline QString FixturePath(const char* name) {
    return QStringLiteral(YORIMARU_FIXTURES "/") + QString::fromLatin1(name);
}

inline QByteArray FixtureBytes(const char* name) {
    QFile f(FixturePath(name));
    EXPECT_TRUE(f.open(QIODevice::ReadOnly)) << name;
    return f.readAll();
}

inline QByteArray FileBytes(const QString& path) {
    QFile f(path);
    if (!f.open(QIODevice::ReadOnly)) return {};
    return f.readAll();
}

inline void PutFile(const QString& path, const QByteArray& bytes) {
    QFile f(path);
    ASSERT_TRUE(f.open(QIODevice::WriteOnly | QIODevice::Truncate));
    f.write(bytes);
}

// The part of the App that a label file holds, for comparing whole documents.
struct Document {
    LabelTextArray texts;
    LabelSettingArray settings;
    QString style;
    int16_t cuttingLine, cuttingLineType, ruledLine, ruledLineLen, posX, posY;
    bool operator==(const Document&) const = default;
};

inline Document DocumentOf(const App& a) {
    return {a.LabelTexts, a.LabelSettings, a.LabelStyle,  a.CuttingLine, a.CuttingLineType,
            a.RuledLine,  a.RuledLineLen,  a.PosCorrectX, a.PosCorrectY};
}

// Where two documents first differ, as text ("" when they are equal), for readable failures:
// EXPECT_EQ(Difference(a, b), "").
inline std::string Difference(const Document& a, const Document& b) {
    auto str = [](const auto& v) {
        if constexpr (std::is_same_v<std::decay_t<decltype(v)>, QString>)
            return v.toStdString();
        else
            return std::to_string(v);
    };
    for (int k = 0; k < kLabelMax; ++k) {
        for (int i = 0; i < kItemMax; ++i) {
            const std::string at =
                "label " + std::to_string(k) + " item " + std::to_string(i) + " ";
            auto cmp = [&](const char* what, const auto& x, const auto& y) {
                return x == y ? std::string() : at + what + ": " + str(x) + " / " + str(y);
            };
            const LabelSetting& s = a.settings[k];
            const LabelSetting& t = b.settings[k];
            for (const std::string& d :
                 {cmp("text", a.texts[k].ItemText[i], b.texts[k].ItemText[i]),
                  cmp("Item", s.Item[i], t.Item[i]), cmp("FontName", s.FontName[i], t.FontName[i]),
                  cmp("FontSize", s.FontSize[i], t.FontSize[i]),
                  cmp("FontStyle", s.FontStyle[i], t.FontStyle[i]),
                  cmp("FontColor", s.FontColor[i], t.FontColor[i]),
                  cmp("Upper", s.UpperLineStartPoi[i], t.UpperLineStartPoi[i]),
                  cmp("Left", s.LeftLineStartPoi[i], t.LeftLineStartPoi[i])}) {
                if (!d.empty()) return d;
            }
        }
    }
    if (a.style != b.style) return "style " + a.style.toStdString() + " / " + b.style.toStdString();
    const int16_t x[] = {a.cuttingLine, a.cuttingLineType, a.ruledLine, a.ruledLineLen, a.posX,
                         a.posY};
    const int16_t y[] = {b.cuttingLine, b.cuttingLineType, b.ruledLine, b.ruledLineLen, b.posX,
                         b.posY};
    for (int f = 0; f < 6; ++f) {
        if (x[f] != y[f])
            return "option " + std::to_string(f) + ": " + std::to_string(x[f]) + " / " +
                   std::to_string(y[f]);
    }
    return {};
}

// A document whose every value differs from those of the fixtures, so that a test sees which
// values a read replaced and which it kept.
inline void FillWithOldValues(App& a) {
    for (int k = 0; k < kLabelMax; ++k) {
        for (int i = 0; i < kItemMax; ++i) {
            a.LabelTexts[k].ItemText[i] = PadItemText(QStringLiteral("旧%1-%2").arg(k).arg(i));
            LabelSetting& s = a.LabelSettings[k];
            s.Item[i] = 7;
            s.FontName[i] = QStringLiteral("旧フォント");
            s.FontSize[i] = 99;
            s.FontStyle[i] = 9;
            s.FontColor[i] = 999;
            s.UpperLineStartPoi[i] = 77;
            s.LeftLineStartPoi[i] = 88;
        }
    }
    a.LabelStyle = QStringLiteral("旧様式");
    a.CuttingLine = a.CuttingLineType = a.RuledLine = a.RuledLineLen = 9;
    a.PosCorrectX = 11;
    a.PosCorrectY = 12;
}

// The fixture's CR LF lines, without their line ends; index 0 is line 1.
inline QList<QByteArray> SplitCrLf(const QByteArray& bytes) {
    QList<QByteArray> lines = bytes.split('\n');
    if (!lines.isEmpty() && lines.back().isEmpty()) lines.pop_back();
    for (QByteArray& l : lines) {
        if (l.endsWith('\r')) l.chop(1);
    }
    return lines;
}

inline QByteArray JoinCrLf(const QList<QByteArray>& lines) {
    QByteArray out;
    for (const QByteArray& l : lines) out += l + "\r\n";
    return out;
}

#ifdef Q_OS_UNIX
// Files of this process cannot grow past `bytes` while it lives, as on a full disk: writes
// beyond fail with "File too large" instead of raising SIGXFSZ.
class FileSizeLimit {
public:
    explicit FileSizeLimit(rlim_t bytes) {
        getrlimit(RLIMIT_FSIZE, &old_);
        oldHandler_ = std::signal(SIGXFSZ, SIG_IGN);
        rlimit r = old_;
        r.rlim_cur = bytes;
        setrlimit(RLIMIT_FSIZE, &r);
    }
    ~FileSizeLimit() {
        setrlimit(RLIMIT_FSIZE, &old_);
        std::signal(SIGXFSZ, oldHandler_);
    }
    FileSizeLimit(const FileSizeLimit&) = delete;
    FileSizeLimit& operator=(const FileSizeLimit&) = delete;

private:
    rlimit old_{};
    void (*oldHandler_)(int) = nullptr;
};

// A named pipe at path. A reader that opens it gets an empty file at once, from a writer that
// waits for it, so that a reader which should refuse the pipe makes its test fail, not hang.
class NamedPipe {
public:
    explicit NamedPipe(const QString& path) : path_(path.toLocal8Bit()) {
        ok_ = mkfifo(path_.constData(), 0600) == 0;
        if (ok_)
            writer_ = std::thread([p = path_] {
                const int fd = ::open(p.constData(), O_WRONLY);
                if (fd >= 0) ::close(fd);
            });
    }
    ~NamedPipe() {
        if (!ok_) return;
        // Lets the writer go when nobody opened the pipe.
        const int fd = ::open(path_.constData(), O_RDONLY | O_NONBLOCK);
        writer_.join();
        if (fd >= 0) ::close(fd);
    }
    NamedPipe(const NamedPipe&) = delete;
    NamedPipe& operator=(const NamedPipe&) = delete;
    bool ok() const { return ok_; }

private:
    QByteArray path_;
    bool ok_ = false;
    std::thread writer_;
};
#endif

}  // namespace yorimaru::test
