#pragma once

// The application object that only tells why the relay could not start: its title on one line of
// standard error, then its message (CR LF written as LF), which journald keeps also when the
// service runs it. Exit code 64: the program did not run.

#include "CommunProduits/Application/ApplicationVesk.h"

inline constexpr int32_t kCodeSortieLancementImpossible = 64;

class TApplicationMinAffichageMessage final : public TApplicationVesk {
 public:
  // No title: "Lancement impossible".
  explicit TApplicationMinAffichageMessage(StringView AMessage, StringView ATitre = {});

 protected:
  void Executer() override;
  void SurEchecInitialisation(StringView AClasse, StringView AMessage) override;
  void SurEchecExecution(StringView AClasse, StringView AMessage) override;
  void SurEchecFinalisation(StringView AClasse, StringView AMessage) override;

 private:
  void Afficher(StringView AMessage) const;

  String FTitre;
  String FMessage;
};
