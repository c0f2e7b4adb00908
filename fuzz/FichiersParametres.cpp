// Reads arbitrary bytes as the files of settings a program keeps: the first byte chooses the
// settings file of an application (loaded, its version and nodes read) or the options file of
// the library (read into its own record, then written back as the administration sends it).

#include <cstddef>
#include <cstdint>

#include "CommunProduits/Application/PersistanceParametresApplicatif.h"
#include "CommunProduits/Serialisation/ModuleSerialisation.h"
#include "CommunProduits/Serialisation/Options/OptionsDeclarees.h"
#include "fuzz/RacineFuzz.h"

extern "C" int LLVMFuzzerInitialize(int*, char***) {
  RacineFuzz();
  ModuleSerialisation.Initialiser();
  return 0;
}

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* AOctets, size_t ATaille) {
  if (ATaille == 0) return 0;
  const std::filesystem::path dossier = RacineFuzz() / "parametres";
  std::error_code erreur;
  std::filesystem::remove_all(dossier, erreur);
  try {
    if (AOctets[0] % 2 == 0) {
      const std::filesystem::path fichier = dossier / "config.xcfg";
      EcrireEntree(fichier, AOctets + 1, ATaille - 1);
      IPtr<IPersistanceParametresApplicatifPartages> parametres(
          TPersistanceParametresApplicatif::CreateAvecVersion(DepuisUtf8(fichier.string()), {},
                                                              u"2026.2.6"));
      parametres->GetVersion();
      TNoeudXml noeud;
      bool modele;
      int32_t version;
      for (const char16_t* nom : {u"Options", u"Fenetres", u"a/b"})
        parametres->AtteindreNoeud(nom, noeud, modele, version);
    } else {
      const std::filesystem::path fichier = dossier / "options.xml";
      EcrireEntree(fichier, AOctets + 1, ATaille - 1);
      TOptionsWrapperLibrairiesAS options;
      options.LireFichier(DepuisUtf8(fichier.string()));
      options.RedeclarerOptions();
      TOptionsWrapper* const wrappers[] = {&options};
      OptionsDynamiquesEnXml(wrappers, false);
    }
  } catch (const Exception&) {
    // A clear error is the expected refusal.
  }
  return 0;
}
