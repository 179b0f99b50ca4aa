#include "ChatArchive.h"

#include <gtest/gtest.h>

namespace Parlix {
namespace {

TEST(PartnerFromFileName, ReadsBothExportNamesWithoutTheCopySuffix)
{
    struct Case {
        const char* path;
        const char* partner;
    } const cases[] = {
        {"/tmp/WhatsApp Chat with Ann.zip", "Ann"},
        {"/tmp/WhatsApp Chat - Ann.zip", "Ann"},
        {"/tmp/WhatsApp Chat with Ann (1).zip", "Ann"},
        {"/tmp/WhatsApp Chat - Ann Lee (12).zip", "Ann Lee"},
        {"/tmp/WhatsApp Chat with A.B.zip", "A.B"},
        {"/tmp/WhatsApp Chat with Room (2023).zip", "Room"}, // indistinguishable from a copy
        {"/tmp/WhatsApp Chat with Ann(1).zip", "Ann(1)"},    // a copy suffix has a blank before it
        {"/tmp/whatsapp chat with Ann.zip", ""},
        {"/tmp/chat (1).zip", ""},
    };
    for (const Case& c : cases)
        EXPECT_EQ(PartnerFromFileName(QString::fromUtf8(c.path)), QString::fromUtf8(c.partner)) << c.path;
}

} // namespace
} // namespace Parlix
