// Asks every running instance of a program to stop, as a second start of the program or its
// installer does (never shipped). Argument: the program's path. The request goes to the instances
// of this user; exit code 0 once sent, 2 on a wrong command line.
#include <cstdint>

#include "CommunProduits/Securite/Systeme/MessagesInterProcessus.h"

int main(int argc, char** argv) {
  if (argc != 2) return 2;
  const uint32_t message =
      EnregistrerMessageOperationInterProcessus(DepuisUtf8(argv[1]), OIP_ArretDemande);
  DiffuserMessageOperationInterProcessus(message, false);
  return 0;
}
