#pragma once

#include <cstdint>

#include "CommunProduits/Base/String.h"

// The system journal, standing for the Windows event log: syslog(3), which journald collects.

// The event types of the event log.
inline constexpr uint32_t EVENTLOG_ERROR_TYPE = 1;
inline constexpr uint32_t EVENTLOG_WARNING_TYPE = 2;
inline constexpr uint32_t EVENTLOG_INFORMATION_TYPE = 4;
inline constexpr uint32_t EVENTLOG_AUDIT_SUCCESS = 8;
inline constexpr uint32_t EVENTLOG_AUDIT_FAILURE = 16;

// The syslog facility of the program's entries; audits always go to the private security one.
enum class TypeFaciliteJournal { Utilisateur, Demon };

// Set by main before the first entry (the relay: Demon); Utilisateur until then.
void DefinirFaciliteJournalSysteme(TypeFaciliteJournal AFacilite);

// The syslog priority of an event type: error LOG_ERR, warning LOG_WARNING, information LOG_INFO;
// audit success LOG_NOTICE and audit failure LOG_WARNING, both in LOG_AUTHPRIV. Another type is
// written as an error.
int PrioriteJournalSysteme(uint32_t AType);

// Writes entries. ASource names the program (syslog's ident, with the process number); ATexte is
// written as it stands, never read as a format. Any thread; never raises.
class IEcrivainJournalSysteme {
 public:
  virtual ~IEcrivainJournalSysteme() = default;
  virtual void Ecrire(StringView ASource, uint32_t AType, StringView ATexte) = 0;
};

// The process's writer: syslog(3) unless replaced.
IEcrivainJournalSysteme& EcrivainJournalSysteme();

// Makes AEcrivain the writer (null: syslog again) and returns the previous one, null when it was
// syslog. AEcrivain must outlive its use.
IEcrivainJournalSysteme* DefinirEcrivainJournalSysteme(IEcrivainJournalSysteme* AEcrivain);

// Where the syslog writer's entries go: the ident and facility of openlog, then the priority, the
// format and its one argument of syslog. Tests replace it to read back what was written.
using TypeSortieSyslog = void (*)(const char* AIdent, int AFacilite, int APriorite,
                                  const char* AFormat, const char* ATexte);
// Makes ASortie the sink (null: syslog(3) again) and returns the previous one, null for syslog.
TypeSortieSyslog DefinirSortieSyslog(TypeSortieSyslog ASortie);
