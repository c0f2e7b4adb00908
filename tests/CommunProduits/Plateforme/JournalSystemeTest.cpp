#include "CommunProduits/Plateforme/JournalSysteme.h"

#include <gtest/gtest.h>
#include <syslog.h>

#include <string>
#include <vector>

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

std::vector<std::string> GEcrits;

// Reads back each entry: its ident, facility and priority, and its text as syslog would make it
// from the format and its argument, provided the format is the one conversion that takes the text
// as it stands.
void Relire(const char* AIdent, int AFacilite, int APriorite, const char* AFormat,
            const char* ATexte) {
  GEcrits.push_back(std::string(AIdent) + "|" + std::to_string(AFacilite) + "|" +
                    std::to_string(APriorite) + "|" +
                    (std::string(AFormat) == "%s" ? ATexte : "format: " + std::string(AFormat)));
}

TEST(JournalSysteme, ATextFullOfConversionsIsWrittenAsTextNeverReadAsAFormat) {
  GEcrits.clear();
  const TypeSortieSyslog precedente = DefinirSortieSyslog(&Relire);
  EcrivainJournalSysteme().Ecrire(u"essai 2026", EVENTLOG_ERROR_TYPE, u"%s%n%x%s%s%n\nligne");
  EcrivainJournalSysteme().Ecrire(u"essai %s%n 2026", EVENTLOG_AUDIT_FAILURE, u"source %s");
  DefinirFaciliteJournalSysteme(TypeFaciliteJournal::Demon);
  EcrivainJournalSysteme().Ecrire(u"essai 2026", EVENTLOG_INFORMATION_TYPE, u"%n%n%n");
  DefinirFaciliteJournalSysteme(TypeFaciliteJournal::Utilisateur);
  DefinirSortieSyslog(precedente);
  EXPECT_EQ(GEcrits, (std::vector<std::string>{
                         "essai-2026|" + std::to_string(LOG_USER) + "|" + std::to_string(LOG_ERR) +
                             "|%s%n%x%s%s%n\nligne",
                         "essai-%s%n-2026|" + std::to_string(LOG_USER) + "|" +
                             std::to_string(LOG_AUTHPRIV | LOG_WARNING) + "|source %s",
                         "essai-2026|" + std::to_string(LOG_DAEMON) + "|" +
                             std::to_string(LOG_INFO) + "|%n%n%n",
                     }));
  // And through syslog itself, which must not crash on them.
  EcrivainJournalSysteme().Ecrire(u"essai 2026", EVENTLOG_ERROR_TYPE, u"%s%n%x%s%s%n");
}

}  // namespace
