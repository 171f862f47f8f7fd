/*
 * Holds the contact values as UTF-8 literals in an anonymous namespace and hands each out as a
 * QString. credit, defaultCaption and qrText build their longer texts from the same getters, so
 * changing one constant changes every place that shows it.
 */
#include "gui/info/contactinfo.h"

#include "gui/apptitle.h"

namespace ContactInfo {

namespace {

// Numbers beginning with 0 are issued neither as QQ numbers nor as WeChat ids, and a WeChat id
// cannot contain a dot: none of these reaches a real person.
const char* const kMakerName = "示例作者";
const char* const kWechatNumber = "0000000";
const char* const kQqNumber = "00000";
const char* const kAccountName = "示例工作室";
const char* const kAccountId = "example.account";

const char* const kSite = "https://example.org/cqcx/";
const char* const kNoticePages[] = {
    "https://example.org/cqcx/articles/tools",
    "https://example.org/cqcx/articles/account",
    "https://example.org/cqcx/",
};

// The literals hold Chinese text, so they are decoded as UTF-8 rather than Latin-1.
QString u(const char* text)
{
    return QString::fromUtf8(text);
}

} // namespace

QString makerName()
{
    return u(kMakerName);
}
QString wechatNumber()
{
    return u(kWechatNumber);
}
QString qqNumber()
{
    return u(kQqNumber);
}
QString accountName()
{
    return u(kAccountName);
}
QString accountId()
{
    return u(kAccountId);
}

QString credit()
{
    return QStringLiteral("By ") + makerName() + QStringLiteral(" QQ：") + qqNumber();
}

QString defaultCaption()
{
    // The pieces are built afresh on each call. The title comes first, then one space, then the
    // credit between full-width brackets.
    return appTitle() + QLatin1Char(' ') + QStringLiteral("（") + credit() + QStringLiteral("）");
}

QUrl noticePage(int picture)
{
    // Pictures are numbered from 1. Any other number, 0 included, gives a default QUrl, which is
    // invalid.
    if (picture < 1 || picture > 3)
        return {};
    return QUrl(u(kNoticePages[picture - 1]));
}

QString qrText(Code code)
{
    switch (code) {
    case Code::Wechat:
        return u(kSite) + QStringLiteral("contact/wechat/") + wechatNumber();
    case Code::Qq:
        return u(kSite) + QStringLiteral("contact/qq/") + qqNumber();
    case Code::Account:
        return u(kSite) + QStringLiteral("account/") + accountId();
    case Code::Share:
        return u(kSite);
    }
    // Reached only for a value outside the four enumerators, for instance from a cast. It gives an
    // empty text.
    return {};
}

} // namespace ContactInfo
