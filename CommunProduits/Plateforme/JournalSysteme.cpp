#include "CommunProduits/Plateforme/JournalSysteme.h"

#include <syslog.h>

#include <algorithm>
#include <atomic>
#include <mutex>
#include <set>
#include <string>

namespace {

std::atomic<int> GFacilite{LOG_USER};
std::atomic<TypeSortieSyslog> GSortie{nullptr};

class TEcrivainSyslog final : public IEcrivainJournalSysteme {
 public:
  void Ecrire(StringView ASource, uint32_t AType, StringView ATexte) override {
    try {
      // journald takes as its identifier only a first word: "VevezoQov 2026" becomes
      // "VevezoQov-2026", so that journalctl -t finds the entries.
      std::string source = EnUtf8(ASource);
      std::replace(source.begin(), source.end(), ' ', '-');
      const std::string texte = EnUtf8(ATexte);
      const int facilite = GFacilite.load();
      const std::lock_guard<std::mutex> verrou(FVerrou);
      // openlog keeps the pointer: each ident lives as long as the process.
      const std::string& ident = *FIdents.insert(source).first;
      if (const TypeSortieSyslog sortie = GSortie.load()) {
        sortie(ident.c_str(), facilite, PrioriteJournalSysteme(AType), "%s", texte.c_str());
        return;
      }
      if (&ident != FIdentOuvert || facilite != FFaciliteOuverte) {
        openlog(ident.c_str(), LOG_PID, facilite);
        FIdentOuvert = &ident;
        FFaciliteOuverte = facilite;
      }
      syslog(PrioriteJournalSysteme(AType), "%s", texte.c_str());
    } catch (...) {
    }
  }

 private:
  std::mutex FVerrou;
  std::set<std::string> FIdents;              // guarded by FVerrou
  const std::string* FIdentOuvert = nullptr;  // guarded by FVerrou
  int FFaciliteOuverte = -1;                  // guarded by FVerrou
};

TEcrivainSyslog& EcrivainSyslog() {
  static TEcrivainSyslog ecrivain;
  return ecrivain;
}

std::atomic<IEcrivainJournalSysteme*> GEcrivain{nullptr};

}  // namespace

void DefinirFaciliteJournalSysteme(TypeFaciliteJournal AFacilite) {
  GFacilite.store(AFacilite == TypeFaciliteJournal::Demon ? LOG_DAEMON : LOG_USER);
}

int PrioriteJournalSysteme(uint32_t AType) {
  switch (AType) {
    case EVENTLOG_WARNING_TYPE:
      return LOG_WARNING;
    case EVENTLOG_INFORMATION_TYPE:
      return LOG_INFO;
    case EVENTLOG_AUDIT_SUCCESS:
      return LOG_AUTHPRIV | LOG_NOTICE;
    case EVENTLOG_AUDIT_FAILURE:
      return LOG_AUTHPRIV | LOG_WARNING;
    default:
      return LOG_ERR;
  }
}

IEcrivainJournalSysteme& EcrivainJournalSysteme() {
  IEcrivainJournalSysteme* ecrivain = GEcrivain.load();
  return ecrivain ? *ecrivain : EcrivainSyslog();
}

IEcrivainJournalSysteme* DefinirEcrivainJournalSysteme(IEcrivainJournalSysteme* AEcrivain) {
  return GEcrivain.exchange(AEcrivain);
}

TypeSortieSyslog DefinirSortieSyslog(TypeSortieSyslog ASortie) { return GSortie.exchange(ASortie); }
