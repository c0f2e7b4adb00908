#pragma once

// What escapes the console's main loop, shown to the user: "Une erreur est survenue" with the
// exception's message, and "&Envoyer le rapport", which asks for the circumstances and posts the
// report. The application object registers it under IGestionRapportErreur. Main thread.

#include <cstdint>

#include "CommunProduits/Internet/RapportErreur/GestionRapportErreur.h"

inline constexpr char16_t kTitreRapportErreur[] = u"Une erreur est survenue";

class TGestionRapportErreurAppGraphique final : public TGestionRapportErreur {
 public:
  KZ_CLASSE(TGestionRapportErreurAppGraphique, TGestionRapportErreur)
  // No user nor connection provider: the console has neither.
  TGestionRapportErreurAppGraphique(IBouclePrincipale& ABoucle,
                                    const IPtr<IInformationApplication>& AInformationApplication,
                                    const IPtr<ISessionsClientsHttp>& ASessionsHttp,
                                    TypeTabClassesExceptions AClassesIgnorees = {},
                                    TypeTabClassesExceptions AClassesMessageSimple = {});

  // A plain message (when it has one) for the classes shown so, nothing for the ignored ones,
  // else the box with the report's button, modal; never raises.
  void TraiterException(TObject* ASender, const std::exception& AException) override;

 protected:
  void EnvoyerRapportException(const std::exception& AException, int64_t ADateUTCMs,
                               StringView ACommentaire, const IPtr<IInterface>& AFiche) override;

 private:
  // The button's click: the comment asked for, then the report sent, a cancelled comment too.
  void EnvoyerRapportClic(TObject* ASender);

  // Set while the box is shown.
  const std::exception* FExceptionEnCours = nullptr;
  int64_t FDateException = 0;
};
