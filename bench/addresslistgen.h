#pragma once

#include <QByteArray>
#include <QString>
#include <QStringList>

#include <cstdint>
#include <vector>

namespace yorimaru::bench {

// xorshift32: the same numbers from the same seed on every machine (0 counts as 1).
class Random {
public:
    explicit Random(uint32_t seed) : state_(seed ? seed : 1) {}
    uint32_t Next() {
        state_ ^= state_ << 13;
        state_ ^= state_ >> 17;
        state_ ^= state_ << 5;
        return state_;
    }
    // A number below n.
    uint32_t operator()(uint32_t n) { return Next() % n; }

private:
    uint32_t state_;
};

// A made-up address list as a spreadsheet saves it: UTF-8 CSV with CR LF line ends, a heading
// row "郵便番号,住所1,住所2,氏名,敬称" and `records` records. Names are drawn from short lists
// of common surnames and given names, addresses from invented towns with random numbers: no
// real person's data. The same seed gives the same bytes. Every seventh building name holds a
// comma and is quoted; every eleventh record has a doubled quote in it.
inline QByteArray MakeAddressList(int records, uint32_t seed = 1) {
    static const QStringList surnames =
        QStringList{u"佐藤"_qs,   u"鈴木"_qs, u"高橋"_qs, u"田中"_qs, u"伊藤"_qs, u"渡辺"_qs,
                    u"山本"_qs,   u"中村"_qs, u"小林"_qs, u"加藤"_qs, u"吉田"_qs, u"山田"_qs,
                    u"佐々木"_qs, u"松本"_qs, u"井上"_qs, u"木村"_qs};
    static const QStringList given = QStringList{
        u"太郎"_qs, u"花子"_qs, u"一郎"_qs, u"美咲"_qs, u"健太"_qs,   u"陽子"_qs, u"翔"_qs,
        u"由美"_qs, u"大輔"_qs, u"恵"_qs,   u"直樹"_qs, u"さくら"_qs, u"浩"_qs,   u"愛"_qs};
    static const QStringList prefectures =
        QStringList{u"北海道"_qs, u"宮城県"_qs, u"東京都"_qs, u"神奈川県"_qs,
                    u"愛知県"_qs, u"大阪府"_qs, u"広島県"_qs, u"福岡県"_qs};
    static const QStringList towns =
        QStringList{u"若葉市桜台"_qs, u"青葉区緑が丘"_qs, u"東山町旭"_qs,
                    u"南浜市港町"_qs, u"西原村星野"_qs,   u"北川市本町"_qs};
    static const QStringList buildings =
        QStringList{u"コーポ若葉"_qs, u"ひかりハイツ"_qs, u"グリーンヒル"_qs, u"サンライズ"_qs,
                    u"メゾン青空"_qs};

    Random next(seed);
    QByteArray out = QStringLiteral("郵便番号,住所1,住所2,氏名,敬称\r\n").toUtf8();
    out.reserve(out.size() + qsizetype(records) * 110);
    for (int r = 1; r <= records; ++r) {
        const QString zip = QStringLiteral("%1-%2")
                                .arg(100 + next(900), 3, 10, QLatin1Char('0'))
                                .arg(next(10000), 4, 10, QLatin1Char('0'));
        const QString address1 =
            prefectures[int(next(uint32_t(prefectures.size())))] +
            towns[int(next(uint32_t(towns.size())))] +
            QStringLiteral("%1丁目%2番%3号").arg(1 + next(9)).arg(1 + next(30)).arg(1 + next(20));
        QString address2 = buildings[int(next(uint32_t(buildings.size())))] +
                           QStringLiteral(" %1号室").arg(101 + next(600));
        if (r % 7 == 0) address2 = QStringLiteral("\"") + address2 + QStringLiteral(", 南棟\"");
        if (r % 11 == 0)
            address2 = QStringLiteral("\"") + buildings[0] + QStringLiteral("\"\"新館\"\"\"");
        const QString name = surnames[int(next(uint32_t(surnames.size())))] + u' ' +
                             given[int(next(uint32_t(given.size())))];
        out += (zip + u',' + address1 + u',' + address2 + u',' + name + QStringLiteral(",様\r\n"))
                   .toUtf8();
    }
    return out;
}

// A postcode (seven digits) and the prefecture, city and town it belongs to.
struct RealTown {
    QString postcode;
    QString address;
};

// The made-up list of MakeAddressList, but each record's postcode and the beginning of its 住所1
// are a real town's (drawn from `towns`, which must not be empty), followed by an invented
// block number ("2丁目14番3号"): a list whose postcodes fit their addresses, as a real mailing's
// do. The names, buildings and quoting are as in MakeAddressList.
inline QByteArray MakeAddressListOfTowns(int records, const std::vector<RealTown>& towns,
                                         uint32_t seed = 1) {
    const QList<QByteArray> lines = MakeAddressList(records, seed).split('\n');
    Random next(seed);
    QByteArray out = lines.front() + '\n';
    for (qsizetype n = 1; n < lines.size(); ++n) {
        if (lines[n].isEmpty()) continue;
        // The made-up postcode and 住所1 are the first two fields, never quoted.
        const qsizetype afterZip = lines[n].indexOf(',');
        const qsizetype afterAddress = lines[n].indexOf(',', afterZip + 1);
        const RealTown& town = towns[size_t(next(uint32_t(towns.size())))];
        const QString zip = town.postcode.left(3) + u'-' + town.postcode.mid(3);
        const QString address1 =
            town.address +
            QStringLiteral("%1丁目%2番%3号").arg(1 + next(9)).arg(1 + next(30)).arg(1 + next(20));
        out += (zip + u',' + address1).toUtf8() + lines[n].mid(afterAddress) + '\n';
    }
    return out;
}

}  // namespace yorimaru::bench
