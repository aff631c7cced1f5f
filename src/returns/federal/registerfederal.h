// Makes the federal form selection and the federal return windows openable.
#pragma once

namespace ovaft::federal {

void registerFederalWindows();

}  // namespace ovaft::federal
