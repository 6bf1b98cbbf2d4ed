/*
 * Turns role and honorific values into the text shown for them, and stored integers back into enum
 * values. The two FromCode functions test the range before they cast, so a value they return is
 * one the switches have a case for. EndsWithHonorific looks only at the name's text and takes no
 * part in that conversion.
 */
#include "document/addressroles.h"

#include <QStringList>

namespace yorimaru {

QString ItemRoleName(ItemRole role) {
    switch (role) {
        case ItemRole::None:
            return QStringLiteral("なし");
        case ItemRole::Postcode:
            return QStringLiteral("郵便番号");
        case ItemRole::Address1:
            return QStringLiteral("住所1");
        case ItemRole::Address2:
            return QStringLiteral("住所2");
        case ItemRole::Address3:
            return QStringLiteral("住所3");
        case ItemRole::Company:
            return QStringLiteral("会社名");
        case ItemRole::Department:
            return QStringLiteral("部署");
        case ItemRole::JobTitle:
            return QStringLiteral("役職");
        case ItemRole::Name:
            return QStringLiteral("氏名");
        case ItemRole::JointName:
            return QStringLiteral("連名");
        case ItemRole::Sender:
            return QStringLiteral("差出人");
    }
    return {};
}

std::optional<ItemRole> ItemRoleFromCode(int code) {
    // The codes run from 0 without gaps, so the count is the exclusive bound: 10 gives Sender, 11
    // gives nullopt.
    if (code < 0 || code >= kItemRoleCount) return std::nullopt;
    return ItemRole(code);
}

QString HonorificText(Honorific honorific) {
    switch (honorific) {
        case Honorific::Sama:
            return QStringLiteral("様");
        case Honorific::Dono:
            return QStringLiteral("殿");
        case Honorific::Sensei:
            return QStringLiteral("先生");
        case Honorific::Onchu:
            return QStringLiteral("御中");
        case Honorific::None:
            return {};
    }
    return {};
}

QString HonorificCaption(Honorific honorific) {
    // None has empty text, which would leave a blank entry among the choices, so it gets a caption
    // of its own.
    return honorific == Honorific::None ? QStringLiteral("なし") : HonorificText(honorific);
}

std::optional<Honorific> HonorificFromCode(int code) {
    if (code < 0 || code >= kHonorificCount) return std::nullopt;
    return Honorific(code);
}

bool EndsWithHonorific(const QString& name) {
    static const QStringList endings = {QStringLiteral("様"), QStringLiteral("殿"),
                                        QStringLiteral("御中"), QStringLiteral("先生"),
                                        QStringLiteral("各位")};
    const auto blank = [](QChar c) { return c == u' ' || c == u'\u3000'; };
    QStringView s(name);
    while (!s.isEmpty() && blank(s.back())) s.chop(1);
    for (const QString& e : endings)
        if (s.endsWith(e)) return true;
    // 行 (a reply envelope's "to") stands apart from the name it follows; joined to it, it is the
    // name's own last character: 山田　正行, 株式会社みずほ銀行.
    return s.size() >= 2 && s.back() == u'行' && blank(s[s.size() - 2]);
}

}  // namespace yorimaru
