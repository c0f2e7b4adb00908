/*
 * Gathers HTML mails into a batch and sends them in one go through the protection, converter and
 * sending method found in the caller's parameters. A timestamp taken at construction, joined to
 * the number of mails already held, makes the separator and the Message-ID of each new mail. The
 * sending method, once stored, also marks the batch as used.
 */
#include "CommunProduits/Internet/EnvoiCourriersHtml.h"

#include <string>

#include "CommunProduits/Base/ChainesRessources.h"
#include "CommunProduits/Base/Exception.h"
#include "CommunProduits/Objets/Temps/DateSysteme.h"
#include "CommunProduits/Plateforme/Horloge.h"
#include "CommunProduits/Securite/Systeme/Utilisateur.h"

KZ_CHAINE_RESSOURCE(EnvoiCourriersHtml, Reentrance, u"Erreur interne (réentrance)");
KZ_CHAINE_RESSOURCE(EnvoiCourriersHtml, ParametresIncomplets,
                    u"Les paramètres d'envoi des e-mails sont incomplets.");
KZ_CHAINE_RESSOURCE(EnvoiCourriersHtml, AucunCourrier,
                    u"Il n'y a aucun courrier électronique à envoyer.");
KZ_CHAINE_RESSOURCE(
    EnvoiCourriersHtml, EnvoiAnnule,
    u"L'envoi de courriers électroniques à des adresses hors Morvane a été annulé.");

namespace {

// Takes the digits from the lowest up, putting each in front, so the width is exact: 7 over 3
// digits gives "007", while 1234 over 3 digits loses its thousands and gives "234".
String Chiffres(unsigned AValeur, size_t ALargeur) {
  std::u16string texte;
  for (; ALargeur > 0; --ALargeur, AValeur /= 10)
    texte.insert(texte.begin(), static_cast<char16_t>(u'0' + AValeur % 10));
  return texte;
}

// "yyyymmddhhnnsszzz" of the local time.
String HorodatageLocal() {
  const TSystemTime t = UTCMsEnSystemTime(UTCMsEnHeureLocale(Horloge().UTCMs()));
  return Chiffres(t.wYear, 4) + Chiffres(t.wMonth, 2) + Chiffres(t.wDay, 2) + Chiffres(t.wHour, 2) +
         Chiffres(t.wMinute, 2) + Chiffres(t.wSecond, 2) + Chiffres(t.wMilliseconds, 3);
}

IPtr<IResultat> Erreur(const String& AMessage) {
  return CreerReference<IErreur, TErreur>(AMessage);
}

}  // namespace

TEnvoiCourriersHtml::TEnvoiCourriersHtml(StringView ANomGeneriqueProduit,
                                         StringView ANomProduitEtVersion,
                                         bool AInhiberCopieCourrier)
    : FPartieVariable(HorodatageLocal()),
      FNomMailer(ANomProduitEtVersion.empty() ? ANomGeneriqueProduit : ANomProduitEtVersion),
      FInhiberCopieCourrier(AInhiberCopieCourrier) {
  String nom(ANomGeneriqueProduit);
  for (char16_t& c : nom)
    if (c == u' ') c = u'_';
  String machine = NomCompletMachine();
  // Works on UTF-16 units, so a character outside the basic plane leaves two question marks.
  for (char16_t& c : machine)
    if (c >= 0x80) c = u'?';
  FSuffixeMessageId = u"." + nom + u"@" + machine;
}

void TEnvoiCourriersHtml::SetProgression(IProgression* AProgression) {
  FProgression = IPtr<IProgression>(AProgression);
}

String TEnvoiCourriersHtml::Separateur() const {
  // AjouterCourrier asks for the separator and calls Preparer before it stores the mail, so both
  // use the same number, 0 for the first mail.
  return u"NouvelleSection" + FPartieVariable + DepuisUtf8(std::to_string(FCourriers.size()));
}

void TEnvoiCourriersHtml::Preparer(TCourrierHtml& ACourrier) const {
  ACourrier.SetNomMailer(FNomMailer);
  ACourrier.SetIdentifiant(FPartieVariable + DepuisUtf8(std::to_string(FCourriers.size())) +
                           FSuffixeMessageId);
}

IPtr<IResultat> TEnvoiCourriersHtml::EnvoyerTout(const TypeParametresEmail& AParametres,
                                                 bool APourTest, TCustomTraceur* ATraceur,
                                                 bool APrioritaire, ICallbackEMail* ACallback) {
  // The field stays set after a send, which is what bars a second one. Incomplete parameters
  // return before it is assigned, so the caller may correct them and call again.
  if (FMethodeEnvoiEMail) throw Exception(ChargerChaine(EnvoiCourriersHtml_RS_Reentrance));
  try {
    if (AParametres.ParametresIncomplets())
      return Erreur(ChargerChaine(EnvoiCourriersHtml_RS_ParametresIncomplets));
  } catch (const Exception& e) {
    return Erreur(e.Message());
  }
  // From here the batch counts as used, even if it turns out empty or refused.
  FMethodeEnvoiEMail = AParametres.MethodeEnvoiEMail;
  const IPtr<IConvertisseurEMail> convertisseur = AParametres.ConvertisseurEMail;
  const IPtr<IProtectionEnvoi> protection = AParametres.ProtectionEnvoi;
  if (FCourriers.empty() && !APourTest)
    return Erreur(ChargerChaine(EnvoiCourriersHtml_RS_AucunCourrier));
  std::vector<TObjetMime*> liste;
  // Plain pointers: FCourriers still owns the mails until the conversion is done.
  for (const auto& courrier : FCourriers) liste.push_back(courrier.get());
  if (protection) {
    protection->SetCourriers(liste);
    const bool autorise = protection->Autoriser();
    // Takes the list back from the protection before the verdict is acted on, so that it keeps no
    // pointers to mails that are destroyed later.
    protection->SetCourriers({});
    if (!autorise) return Erreur(ChargerChaine(EnvoiCourriersHtml_RS_EnvoiAnnule));
  }
  const TypeCourriersSmtp courriers =
      convertisseur->Convertir(liste, FMethodeEnvoiEMail->GetExpediteur(), FInhiberCopieCourrier);
  // Destroys the mails, which leaves the pointers in the local list dangling; only the converted
  // records may be used below.
  FCourriers.clear();
  // The maximum is the last index, not the count: three records give 2.
  if (FProgression) FProgression->SetValeurMax(static_cast<int32_t>(courriers.size()) - 1);
  FMethodeEnvoiEMail->SetProgression(FProgression.get());
  FMethodeEnvoiEMail->SetTraceur(ATraceur);
  IPtr<IResultat> resultat;
  FMethodeEnvoiEMail->EnvoyerCourriers(resultat, courriers, ACallback, APrioritaire);
  return resultat;
}
