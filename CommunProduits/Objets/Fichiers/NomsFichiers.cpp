#include "CommunProduits/Objets/Fichiers/NomsFichiers.h"

#include "CommunProduits/Objets/Fichiers/Encodages.h"
#include "CommunProduits/Objets/Texte/Normalisation.h"
#include "CommunProduits/Objets/Texte/Recherche.h"

namespace {

String Normaliser(StringView ATexte, bool ASansEspace) {
  String nom = ConvertirViaEncodage(DevelopperLigatures(ATexte), TEncodageTexte::ASCII());
  if (ASansEspace)
    for (char16_t& c : nom)
      if (c == u' ') c = u'_';
  SupprimerCaracteres(nom, u"?*,\"~/\\<>:|");
  if (nom == u"." || nom == u"..") nom = u"_";
  return nom;
}

}  // namespace

String NormaliserNomFichier(StringView ATexte) { return Normaliser(ATexte, false); }

String NormaliserNomFichierSansEspace(StringView ATexte) { return Normaliser(ATexte, true); }
