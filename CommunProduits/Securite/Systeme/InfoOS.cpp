#include "CommunProduits/Securite/Systeme/InfoOS.h"

#include <mutex>

#include "CommunProduits/Plateforme/IdentiteSysteme.h"
#include "CommunProduits/Securite/Systeme/RestrictionsApiWindows.h"

String ArchitectureProcesseur(StringView AMachine) {
  if (AMachine == u"x86_64") return u"PROCESSOR_ARCHITECTURE_AMD64";
  if (AMachine.size() == 4 && AMachine[0] == u'i' && AMachine[1] >= u'3' && AMachine[1] <= u'6' &&
      AMachine.substr(2) == u"86")
    return u"PROCESSOR_ARCHITECTURE_INTEL";
  // The platform's architecture number 12, written as eight hexadecimal digits.
  if (AMachine == u"aarch64") return u"0000000C";
  return String(AMachine);
}

TypeInfoOS InfoOS() {
  static std::once_flag calcule;
  static TypeInfoOS info;
  std::call_once(calcule, [] {
    String machine;
    LireNoyau(info.Version, machine);
    info.ServicePack = NomJoliSysteme();
    info.ProductType = u"Linux";
    info.ProcesseurArchitecture = ArchitectureProcesseur(machine);
    const TypeRestrictionsApiWindows& restrictions = RestrictionsApiWindows();
    info.VersionWine = restrictions.VersionWine;
    info.SystemeHoteWine = restrictions.SystemeHoteWine;
    info.VersionSystemeHoteWine = restrictions.VersionSystemeHoteWine;
  });
  return info;
}

String InfoOSEnTexte() {
  const TypeInfoOS info = InfoOS();
  String texte = u"Version=" + info.Version + u";ServicePack=" + info.ServicePack + u";Type=" +
                 info.ProductType + u";ArchitectureProcesseur=" + info.ProcesseurArchitecture;
  if (!info.VersionWine.empty()) texte += u";VersionWine=" + info.VersionWine;
  if (!info.SystemeHoteWine.empty()) texte += u";SystemeHoteWine=" + info.SystemeHoteWine;
  if (!info.VersionSystemeHoteWine.empty())
    texte += u";VersionSystemeHoteWine=" + info.VersionSystemeHoteWine;
  return texte;
}
