#pragma once

#include <memory>
#include <vector>

#include "CommunProduits/Base/String.h"
#include "CommunProduits/Communication/Rappels/InterfacesProgression.h"
#include "CommunProduits/Internet/CourrierHtml.h"
#include "CommunProduits/Internet/InterfacesEMail.h"

class TCustomTraceur;

// A batch of HTML mails sent once: each mail gets its MIME separator, X-Mailer and a Message-ID
// unique to the batch; the protection may veto the batch, the converter makes the SMTP records and
// the sending method gives the batch result.
class TEnvoiCourriersHtml {
 public:
  // Message-IDs end with "." + the generic name (blanks as "_") + "@" + the machine's full name.
  TEnvoiCourriersHtml(StringView ANomGeneriqueProduit, StringView ANomProduitEtVersion,
                      bool AInhiberCopieCourrier);

  template <class TClasse = TCourrierHtml>
  TClasse& AjouterCourrier() {
    auto courrier = std::make_unique<TClasse>(Separateur());
    TClasse& resultat = *courrier;
    Preparer(resultat);
    FCourriers.push_back(std::move(courrier));
    return resultat;
  }
  TCourrierHtml& NouveauCourrierHtml() { return AjouterCourrier(); }
  int32_t GetNombreCourriersHtml() const { return static_cast<int32_t>(FCourriers.size()); }
  void SetProgression(IProgression* AProgression);

  // Once per batch: a second call raises "Erreur interne (réentrance)". Incomplete parameters, an
  // empty batch that is not a test and a refusing protection give error results; errors of
  // conversion and of the method's set-up raise.
  IPtr<IResultat> EnvoyerTout(const TypeParametresEmail& AParametres, bool APourTest,
                              TCustomTraceur* ATraceur, bool APrioritaire,
                              ICallbackEMail* ACallback);

 private:
  String Separateur() const;
  void Preparer(TCourrierHtml& ACourrier) const;

  std::vector<std::unique_ptr<TCourrierHtml>> FCourriers;
  String FPartieVariable;
  String FNomMailer;
  String FSuffixeMessageId;
  IPtr<IMethodeEnvoiEMail> FMethodeEnvoiEMail;
  bool FInhiberCopieCourrier;
  IPtr<IProgression> FProgression;
};
