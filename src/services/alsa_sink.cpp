// Placeholder until this service is built.

namespace coursh {


}  // namespace coursh
