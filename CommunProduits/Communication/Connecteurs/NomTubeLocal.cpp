#include "CommunProduits/Communication/Connecteurs/NomTubeLocal.h"

#include "CommunProduits/Base/Format.h"

String NomTubeLocal(StringView ANom1, StringView ANom2, StringView ANom3,
                    const TypeVersion& AVersion) {
  // The numbers are read here rather than through TypeVersion's functions, whose library this
  // one does not link.
  const auto numero = [&](size_t AIndex) {
    return AIndex < AVersion.Numeros.size() ? AVersion.Numeros[AIndex] : 0u;
  };
  return Format(u"\\\\.\\pipe\\Morvane\\%s\\%s\\%s\\%d.%d.%d",
                {ANom1, ANom2, ANom3, numero(0), numero(1), numero(2)});
}
