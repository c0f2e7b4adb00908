#include "CommunProduits/Plateforme/JournalSysteme.h"

#include <gtest/gtest.h>
#include <syslog.h>

namespace {

TEST(JournalSysteme, EventTypesMapToSyslogPrioritiesAuditsInThePrivateSecurityFacility) {
  const struct {
    uint32_t Type;
    int Priorite;
  } cas[] = {
      {EVENTLOG_ERROR_TYPE, LOG_ERR},
      {EVENTLOG_WARNING_TYPE, LOG_WARNING},
      {EVENTLOG_INFORMATION_TYPE, LOG_INFO},
      {EVENTLOG_AUDIT_SUCCESS, LOG_AUTHPRIV | LOG_NOTICE},
      {EVENTLOG_AUDIT_FAILURE, LOG_AUTHPRIV | LOG_WARNING},
      {0, LOG_ERR},
      {3, LOG_ERR},
  };
  for (const auto& c : cas) EXPECT_EQ(PrioriteJournalSysteme(c.Type), c.Priorite) << c.Type;
}

TEST(JournalSysteme, ATextFullOfConversionsIsWrittenAsTextNeverReadAsAFormat) {
  // Read as a format, "%n" writes through a missing argument and "%s" reads one.
  for (uint32_t type : {EVENTLOG_ERROR_TYPE, EVENTLOG_AUDIT_FAILURE}) {
    EcrivainJournalSysteme().Ecrire(u"essai 2026", type, u"%s%n%x%s%s%n\nligne");
    EcrivainJournalSysteme().Ecrire(u"essai %s%n 2026", type, u"source %s");
  }
  DefinirFaciliteJournalSysteme(TypeFaciliteJournal::Demon);
  EcrivainJournalSysteme().Ecrire(u"essai 2026", EVENTLOG_INFORMATION_TYPE, u"%n%n%n");
  DefinirFaciliteJournalSysteme(TypeFaciliteJournal::Utilisateur);
}

}  // namespace
