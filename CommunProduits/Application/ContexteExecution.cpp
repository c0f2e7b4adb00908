/*
 * Names an execution context from the first source that supplies a name and wraps it with its
 * genre in a new object. The fallback name is a hash of the program's path, so the same path gives
 * the same name at every start.
 */
#include "CommunProduits/Application/ContexteExecution.h"

#include "CommunProduits/Base/Guid.h"
#include "CommunProduits/Execution/LigneDeCommande.h"
#include "CommunProduits/Objets/Texte/Casse.h"
#include "CommunProduits/Securite/Crypto/Hachage.h"

String NomContexteParDefaut() {
  // Paths that differ only by case give one name. Changing the casing, the hash or the byte order
  // would change the name of existing contexts.
  const TBytes empreinte = Md5Chaine(MajusculesInvariantes(TLigneDeCommande::ParamStr(0)));
  return TGUID::DepuisOctets(empreinte.data()).Texte();
}

IPtr<IContexteExecution> InstancierContexteExecution(StringView aCommutateur, uint8_t AGenre,
                                                     StringView ANomImpose, bool AParDefaut,
                                                     bool AFacultatif) {
  String nom(ANomImpose);
  if (nom.empty()) {
    String valeur;
    // The value found is taken as it is; the default name is tried only when ValeurParam returns
    // false.
    if (TLigneDeCommande::ValeurParam(aCommutateur, valeur)) {
      nom = valeur;
    } else if (AParDefaut) {
      nom = NomContexteParDefaut();
    } else if (AFacultatif) {
      return nullptr;
    } else {
      throw Exception(
          u"ATTENTION !!! L'application a été lancée sans les paramètres d'éxécution !");
    }
  }
  return CreerReference<IContexteExecution, TContexteExecution>(AGenre, std::move(nom));
}
