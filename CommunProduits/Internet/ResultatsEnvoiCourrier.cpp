/*
 * Words the outcome of sending mails and stores it in binary or XML form. Two result classes, one
 * for the server's sending and one for the user's, each hold a count of successes, a count of
 * failures and the recipients concerned. They share the helpers of the unnamed namespace and
 * differ in the table of texts they pass to Resume. Only the user's result has an HTML summary and
 * an XML form. In both forms the writing and reading methods are pairs and must change together.
 */
#include "CommunProduits/Internet/ResultatsEnvoiCourrier.h"

#include "CommunProduits/Application/Diagnostics/AidesDeveloppeur.h"
#include "CommunProduits/Base/ChainesRessources.h"
#include "CommunProduits/Base/Format.h"
#include "CommunProduits/Securite/Crypto/LoginOffusque.h"
#include "CommunProduits/Serialisation/Formateur.h"
#include "CommunProduits/Serialisation/Textes/ConversionsTexte.h"
#include "CommunProduits/Serialisation/Xml/XMLUtils.h"

KZ_CHAINE_RESSOURCE(ResultatsEnvoiCourrier, Aucun, u"Aucun e-mail n'a été envoyé");
KZ_CHAINE_RESSOURCE(ResultatsEnvoiCourrier, UnSucces,
                    u"Le courrier électronique a été envoyé avec succès.");
KZ_CHAINE_RESSOURCE(ResultatsEnvoiCourrier, TousSucces,
                    u"Les %d courriers électroniques ont été envoyés avec succès.");
KZ_CHAINE_RESSOURCE(ResultatsEnvoiCourrier, UnEchec, u"L'e-mail n'a pas pu être envoyé.");
KZ_CHAINE_RESSOURCE(ResultatsEnvoiCourrier, TousEchecs, u"Aucun e-mail n'a été envoyé (0/%d).");
KZ_CHAINE_RESSOURCE(ResultatsEnvoiCourrier, UnSurT,
                    u"Un courrier électronique sur %d a été envoyé avec succès.");
// "%0:d" and "%1:d" name their argument by index, so the wording may place them in either order.
// Resume passes the successes, then the total.
KZ_CHAINE_RESSOURCE(ResultatsEnvoiCourrier, SSurT,
                    u"%0:d courriers électroniques sur %1:d ont été envoyés avec succès.");
KZ_CHAINE_RESSOURCE(ResultatsEnvoiCourrier, UnEchecSurT,
                    u"Un courrier électronique sur %d n'a pas pu être envoyé.");
// Takes the failures first, then the total, unlike the success texts above.
KZ_CHAINE_RESSOURCE(ResultatsEnvoiCourrier, Certains,
                    u"Certains e-mails n'ont pas été envoyés : %0:d/%1:d.");
// The server has its own wording for successes and for several failures among successes. The texts
// for nothing sent, for a complete failure and for a single failure among successes are shared
// with the user's table.
KZ_CHAINE_RESSOURCE(ResultatsEnvoiCourrier, ServeurUnSucces,
                    u"Le courrier électronique a été envoyé au serveur avec succès.");
KZ_CHAINE_RESSOURCE(ResultatsEnvoiCourrier, ServeurTousSucces,
                    u"Les %d courriers électroniques ont été envoyés au serveur avec succès.");
KZ_CHAINE_RESSOURCE(ResultatsEnvoiCourrier, ServeurUnSurT,
                    u"Un courrier électronique sur %d a été envoyé au serveur avec succès.");
KZ_CHAINE_RESSOURCE(ResultatsEnvoiCourrier, ServeurSSurT,
                    u"%0:d courriers électroniques sur %1:d ont été envoyés au serveur avec succès.");
KZ_CHAINE_RESSOURCE(ResultatsEnvoiCourrier, ServeurESurT,
                    u"%0:d courriers électroniques sur %1:d n'ont pas pu être envoyés.");
KZ_CHAINE_RESSOURCE(ResultatsEnvoiCourrier, UnDestinataire, u"Le destinataire concerné est %s.");
KZ_CHAINE_RESSOURCE(ResultatsEnvoiCourrier, Destinataires, u"Les destinataires concernés sont :");
KZ_CHAINE_RESSOURCE(ResultatsEnvoiCourrier, TitreTermine, u"L'envoi est terminé");
KZ_CHAINE_RESSOURCE(ResultatsEnvoiCourrier, TitreEchec, u"L'envoi a échoué");

namespace {

String Texte(const TNoeudXml& AElement) { return TXMLUtils::ValeurTexte(AElement, u"", u""); }

// The texts of one table: the user's sending, or the server's.
struct TTextesResume {
  // The members are references to the resource objects, so a table holds no text of its own;
  // Resume loads the wording at each call.
  const TChaineRessource& UnSucces;
  const TChaineRessource& TousSucces;
  const TChaineRessource& UnSurT;
  const TChaineRessource& SSurT;
  // The second line for E above 1.
  const TChaineRessource& ESurT;
};

// S counts the successes and E the failures. The result is one line when all went the same way and
// two lines when they are mixed.
String Resume(int32_t S, int32_t E, const TTextesResume& ATextes) {
  const int32_t T = S + E;
  // Must come first: with nothing sent E is 0 too, and the next test would announce a success for
  // 0 mails.
  if (T == 0) return ChargerChaine(ResultatsEnvoiCourrier_RS_Aucun);
  if (E == 0)
    return T == 1 ? ChargerChaine(ATextes.UnSucces) : Format(ChargerChaine(ATextes.TousSucces), {T});
  // A complete failure reads the same for both tables, so ATextes is not used here.
  if (S == 0)
    return T == 1 ? ChargerChaine(ResultatsEnvoiCourrier_RS_UnEchec)
                  : Format(ChargerChaine(ResultatsEnvoiCourrier_RS_TousEchecs), {T});
  // From here S and E are both at least 1, so T is at least 2. With the user's texts, S = 3 and E
  // = 2 give "3 courriers électroniques sur 5 ont été envoyés avec succès.", then "Certains
  // e-mails n'ont pas été envoyés : 2/5." on the second line.
  String texte = S == 1 ? Format(ChargerChaine(ATextes.UnSurT), {T})
                        : Format(ChargerChaine(ATextes.SSurT), {S, T});
  texte += u"\r\n";
  // A single failure uses the shared singular text, which takes only the total; the table's plural
  // text takes the failures and the total.
  texte += E == 1 ? Format(ChargerChaine(ResultatsEnvoiCourrier_RS_UnEchecSurT), {T})
                  : Format(ChargerChaine(ATextes.ESurT), {E, T});
  return texte;
}

// The initialisers are matched by position and all have the same type, so two swapped entries
// would still compile and show the wrong sentence.
const TTextesResume kTextesUtilisateur{ResultatsEnvoiCourrier_RS_UnSucces,
                                       ResultatsEnvoiCourrier_RS_TousSucces,
                                       ResultatsEnvoiCourrier_RS_UnSurT,
                                       ResultatsEnvoiCourrier_RS_SSurT,
                                       ResultatsEnvoiCourrier_RS_Certains};
const TTextesResume kTextesServeur{ResultatsEnvoiCourrier_RS_ServeurUnSucces,
                                   ResultatsEnvoiCourrier_RS_ServeurTousSucces,
                                   ResultatsEnvoiCourrier_RS_ServeurUnSurT,
                                   ResultatsEnvoiCourrier_RS_ServeurSSurT,
                                   ResultatsEnvoiCourrier_RS_ServeurESurT};

String PartieDestinataires(int32_t S, int32_t E, const TypeEnsemble<String>& ADestinataires) {
  // Empty without a failure, so callers can append the result unconditionally. Otherwise it begins
  // with its own line break.
  if (S + E == 0 || E == 0) return {};
  // The number of addresses kept, not E, chooses the singular: three failures with one address
  // kept still name "Le destinataire concerné".
  if (ADestinataires.Nombre == 1)
    return u"\r\n" +
           Format(ChargerChaine(ResultatsEnvoiCourrier_RS_UnDestinataire), {ADestinataires.Elements[0]});
  String texte = u"\r\n" + ChargerChaine(ResultatsEnvoiCourrier_RS_Destinataires);
  for (int32_t i = 0; i < ADestinataires.Nombre; ++i) texte += u"\r\n\t" + ADestinataires.Elements[i];
  return texte;
}

// Writes the successes, the failures, the number of recipients, then each recipient. LireNombres
// relies on this exact order, so a field added to one must be added to the other at the same
// place.
void EcrireNombres(IFormatter& AFormateur, int32_t S, int32_t E,
                   const TypeEnsemble<String>& ADestinataires) {
  AFormateur.EcrireEntier32(S);
  AFormateur.EcrireEntier32(E);
  AFormateur.EcrireEntier32(ADestinataires.Nombre);
  for (int32_t i = 0; i < ADestinataires.Nombre; ++i) AFormateur.EcrireChaine(ADestinataires.Elements[i]);
}

// Recipients are added to the set without emptying it first, so the target should be a newly made
// object. A count of zero or less reads none.
void LireNombres(IFormatter& AFormateur, int32_t& S, int32_t& E,
                 TypeEnsemble<String>& ADestinataires) {
  S = AFormateur.LireEntier32();
  E = AFormateur.LireEntier32();
  // Each recipient is read before it is kept: a hostile count ends with the stream.
  for (int32_t n = AFormateur.LireEntier32(); n > 0; --n) ADestinataires.Ajouter(AFormateur.LireChaine());
}

}  // namespace

// The summary in the server's wording, followed by the recipients when something failed.
String TResultatEnvoiMailServeur::GetMessage() {
  return Resume(FSucces, FEchecs, kTextesServeur) +
         PartieDestinataires(FSucces, FEchecs, FDestinataires);
}

void TResultatEnvoiMailServeur::Serialiser(IFormatter& AFormateur,
                                           TypeClasseFormatSerialisation AFormat) {
  // The base's part goes first; Deserialiser reads it first as well, and the stream would be
  // misread if only one of them changed.
  TResultat::Serialiser(AFormateur, AFormat);
  EcrireNombres(AFormateur, FSucces, FEchecs, FDestinataires);
}

void TResultatEnvoiMailServeur::Deserialiser(IFormatter& AFormateur,
                                             TypeClasseFormatSerialisation AFormat) {
  TResultat::Deserialiser(AFormateur, AFormat);
  LireNombres(AFormateur, FSucces, FEchecs, FDestinataires);
}

// The counts alone, without addresses; MessageResultat is the longer form that adds the
// recipients.
String TResultatEnvoiCourrier::GetResumeEnvoi() { return Resume(FSucces, FEchecs, kTextesUtilisateur); }

String TResultatEnvoiCourrier::MessageResultat() {
  return GetResumeEnvoi() + PartieDestinataires(FSucces, FEchecs, FDestinataires);
}

String TResultatEnvoiCourrier::TexteEvenement() {
  // The cast names the interface through which the object is handed to the helper.
  return TexteErreurAvecDetail(static_cast<IResultatEnvoiCourrierServeur&>(*this), 0);
}

// Chooses its own single line instead of calling Resume, whose mixed case has two lines separated
// by a plain line break. Only resource texts, fixed colours and numbers enter the HTML; the
// recipients' addresses do not.
String TResultatEnvoiCourrier::GetResumeHtml() {
  const int32_t T = FSucces + FEchecs;
  String titre, couleur, ligne;
  // Nothing sent is neither a success nor a failure, so the title and the colour stay empty.
  if (T == 0) {
    ligne = ChargerChaine(ResultatsEnvoiCourrier_RS_Aucun);
  } else if (FEchecs == 0) {
    titre = ChargerChaine(ResultatsEnvoiCourrier_RS_TitreTermine);
    couleur = u"#000000";
    ligne = T == 1 ? ChargerChaine(ResultatsEnvoiCourrier_RS_UnSucces)
                   : Format(ChargerChaine(ResultatsEnvoiCourrier_RS_TousSucces), {T});
  } else {
    // One failure is enough for the failure title and the red line: 4 successes and 1 failure give
    // "L'envoi a échoué" with "1/5".
    titre = ChargerChaine(ResultatsEnvoiCourrier_RS_TitreEchec);
    couleur = u"#FF0000";
    if (FSucces > 0)
      ligne = Format(ChargerChaine(ResultatsEnvoiCourrier_RS_Certains), {FEchecs, T});
    else
      ligne = T == 1 ? ChargerChaine(ResultatsEnvoiCourrier_RS_UnEchec)
                     : Format(ChargerChaine(ResultatsEnvoiCourrier_RS_TousEchecs), {T});
  }
  return Format(u"<p><span style=\"font-size: 24px;font-weight: bold;\">%0:s</span><br/><span "
                u"style=\"color: %1:s;\">%2:s</span></p>",
                {titre, couleur, ligne});
}

void TResultatEnvoiCourrier::Serialiser(IFormatter& AFormateur,
                                        TypeClasseFormatSerialisation AFormat) {
  TResultat::Serialiser(AFormateur, AFormat);
  // Writes the counts and recipients only. The user's kind and identifier are not written here,
  // but EcrireDansXml does store them.
  EcrireNombres(AFormateur, FSucces, FEchecs, FDestinataires);
}

void TResultatEnvoiCourrier::Deserialiser(IFormatter& AFormateur,
                                          TypeClasseFormatSerialisation AFormat) {
  TResultat::Deserialiser(AFormateur, AFormat);
  LireNombres(AFormateur, FSucces, FEchecs, FDestinataires);
}

// AElement is supplied by the caller and filled in place: the user goes into attributes, the rest
// into child elements whose names LireDepuisXml looks for.
void TResultatEnvoiCourrier::EcrireDansXml(TNoeudXml AElement) {
  AElement.SetAttribut(u"genreUtilisateur", Format(u"%d", {FGenreUtilisateur}));
  AElement.SetAttribut(u"identUtilisateur", Format(u"%d", {FIdentUtilisateur}));
  TXMLUtils::AjouterNoeudTexte(AElement, u"NbSucces", Format(u"%d", {FSucces}));
  TXMLUtils::AjouterNoeudTexte(AElement, u"NbEchec", Format(u"%d", {FEchecs}));
  TNoeudXml destinataires = AElement.AjouterElement(u"Destinataires");
  for (int32_t i = 0; i < FDestinataires.Nombre; ++i) {
    // Addresses are not written in plain text: each goes through TypeLoginOffusque and is stored
    // as its hexadecimal value, which LireDepuisXml turns back with CreateHexa.
    TypeLoginOffusque login;
    login.AffecterEnClair(FDestinataires.Elements[i]);
    TXMLUtils::AjouterNoeudTexte(destinataires, u"Destinataire", login.GetValeurHexa());
  }
  // The element is created even when there is no error to list. Only the message of each direct
  // sub-result is kept, and those with an empty message are left out, so reading back yields plain
  // TErreur objects.
  TNoeudXml erreurs = AElement.AjouterElement(u"Erreurs");
  for (const IPtr<IResultat>& sousResultat : GetSousResultats())
    if (const String message = sousResultat->GetMessage(); !message.empty())
      TXMLUtils::AjouterNoeudTexte(erreurs, u"Erreur", message);
}

void TResultatEnvoiCourrier::LireDepuisXml(TNoeudXml AElement) {
  FGenreUtilisateur = static_cast<uint8_t>(TexteEnEntier32(AElement.Attribut(u"genreUtilisateur")));
  FIdentUtilisateur = TexteEnEntier32(AElement.Attribut(u"identUtilisateur"));
  // Children are recognised by name, so their order does not matter and unknown elements are
  // ignored. A count whose element is absent keeps the value it had.
  for (const TNoeudXml& fils : AElement.Fils()) {
    // Skips nodes that are not elements, such as the white space between tags.
    if (fils.Type() != TypeNoeudXml::Element) continue;
    const String nom = fils.Nom();
    if (nom == u"NbSucces") {
      FSucces = TexteEnEntier32(Texte(fils));
    } else if (nom == u"NbEchec") {
      FEchecs = TexteEnEntier32(Texte(fils));
    } else if (nom == u"Destinataires") {
      // Adds to the recipients already held, as the binary reading does.
      for (const TNoeudXml& destinataire : fils.Fils())
        if (destinataire.Type() == TypeNoeudXml::Element && destinataire.Nom() == u"Destinataire")
          FDestinataires.Ajouter(
              TypeLoginOffusque::CreateHexa(Texte(destinataire)).GetLoginEnClair());
    } else if (nom == u"Erreurs") {
      for (const TNoeudXml& erreur : fils.Fils()) {
        if (erreur.Type() != TypeNoeudXml::Element || erreur.Nom() != u"Erreur") continue;
        // The try surrounds one error at a time, so the loop goes on with the next. It does not
        // cover the counts or the recipients: an exception raised there leaves the method with the
        // fields read so far already set.
        try {
          if (const String message = Texte(erreur); !message.empty())
            AjouterSousResultat(CreerReference<IErreur, TErreur>(message).get());
        } catch (const Exception&) {
          // An error that does not load is left out; the others stay.
        }
      }
    }
  }
}

// Declares both result classes to the serialisation; another serialisable result added beside them
// needs its own line here.
void EnregistrerResultatsEnvoiCourrier() {
  TObjetSerialisable::DeclarerMetaInfoClasse<TResultatEnvoiMailServeur>();
  TObjetSerialisable::DeclarerMetaInfoClasse<TResultatEnvoiCourrier>();
}
