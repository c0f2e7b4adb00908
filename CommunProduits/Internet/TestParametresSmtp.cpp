/*
 * Sends one short HTML mail from the sender to its own address, to try out settings that are still
 * being edited. Tester marks them as confirmed, checks them, has the global manager build the
 * sending method, the converter and the protection, then sends a batch holding that single mail.
 * Failures raised on the way come back as an error result instead of leaving the method.
 */
#include "CommunProduits/Internet/TestParametresSmtp.h"

#include "CommunProduits/Base/ChainesRessources.h"
#include "CommunProduits/Base/Exception.h"
#include "CommunProduits/Base/Format.h"
#include "CommunProduits/Internet/EnvoiCourriersHtml.h"

KZ_CHAINE_RESSOURCE(TestParametresSmtp, Objet, u"Test d'envoi d'e-mail (%0:s, %1:s)");
KZ_CHAINE_RESSOURCE(TestParametresSmtp, CeciEstUnTest, u"Ceci est un test.");

namespace {

// The first argument becomes the page title and the second the paragraph; Tester gives the mail's
// subject and the fixed test sentence.
constexpr const char16_t* kModeleHtml =
    u"<!DOCTYPE HTML PUBLIC \"-//W3C//DTD HTML 4.0 Transitional//EN\">\r\n"
    u"<html>\r\n"
    u"  <head>\r\n"
    u"    <meta http-equiv=\"Content-Type\"\r\n"
    u"          content=\"text/html; charset=us-ascii\">\r\n"
    u"    <title>%0:s</title>\r\n"
    u"  </head>\r\n"
    u"  <body>\r\n"
    u"    <p>%1:s</p>\r\n"
    u"  </body>\r\n"
    u"</html>";

}  // namespace

IPtr<IResultat> TTestParametresSMTP::Tester(ICallbackEMail* ACallback) {
  try {
    // Settings being edited need not have been confirmed yet.
    TypeInfoExpediteurSmtp compte = ParametresSmtp.GetInfoExpediteur();
    compte.Confirmes = true;
    // The account was changed in a local copy, so its confirmation counts only once it is put back
    // into the set that Verifier checks.
    ParametresSmtp.ComptesExpediteur.AjouterInfoExpediteur(compte);
    ParametresSmtp.ConfigSmtp.Confirmes = true;
    ParametresSmtp.Verifier();
    // The manager is a global that may not be set; this is reported like incomplete settings.
    if (!GestionnaireMethodeEnvoiEMail) LeverParametresEnvoiIncomplets();
    const TypeParametresEmail parametres{
        GestionnaireMethodeEnvoiEMail->ConstruireMethodeEnvoi(ParametresSmtp),
        GestionnaireMethodeEnvoiEMail->ConstruireConvertisseur(ParametresSmtp),
        GestionnaireMethodeEnvoiEMail->ConstruireProtection(ParametresSmtp)};
    parametres.Verifier();
    const String nomEtVersion = FInformationApplication->NomEtVersion(4, kOptionNomLibelleGenre);
    const String objet = Format(ChargerChaine(TestParametresSmtp_RS_Objet),
                                {ParametresSmtp.ConfigSmtp.NomClient, nomEtVersion});
    TEnvoiCourriersHtml lot(FInformationApplication->GetLibelleProduit(), nomEtVersion, false);
    TCourrierHtml& courrier = lot.NouveauCourrierHtml();
    courrier.AjouterDestinataireDeGenre(compte.NomEtAdresse, TypeGenreDestinataireEMail::gdeDirect);
    courrier.SetObjet(objet);
    courrier.SetContenuHtml(
        Format(kModeleHtml, {objet, ChargerChaine(TestParametresSmtp_RS_CeciEstUnTest)}));
    return lot.EnvoyerTout(parametres, false, Traceur, true, ACallback);
  } catch (const Exception& e) {
    return CreerReference<IErreur, TErreur>(e.Message());
  } catch (const std::exception& e) {
    // The text of a standard exception is read as UTF-8, whereas the handler above uses a message
    // that is already a String.
    return CreerReference<IErreur, TErreur>(DepuisUtf8(e.what()));
  }
}
