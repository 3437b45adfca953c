# The application icon (MAINICON) holds nine images: 48, 32, 24 and 16 pixels in 256 colours
# and 256, 48, 32, 24 and 16 pixels in 32-bit colour. Each as "size:bits per pixel", read from
# the images themselves (a BMP's header, or a PNG for the largest).
cmake_minimum_required(VERSION 3.25)
file(READ ${ICON} icon HEX)
function(number offset bytes out) # a little-endian number at a byte offset
  set(value 0)
  math(EXPR last "${bytes} - 1")
  foreach(k RANGE ${last} 0 -1)
    math(EXPR at "(${offset} + ${k}) * 2")
    string(SUBSTRING "${icon}" ${at} 2 byte)
    math(EXPR value "${value} * 256 + 0x${byte}")
  endforeach()
  set(${out}
      ${value}
      PARENT_SCOPE)
endfunction()
# The k-th image's size in pixels and the byte offset of its data, from the icon's directory.
function(image k size_out offset_out)
  math(EXPR entry "6 + 16 * ${k}")
  number(${entry} 1 size)
  if(size EQUAL 0)
    set(size 256)
  endif()
  math(EXPR where "${entry} + 12")
  number(${where} 4 offset)
  set(${size_out}
      ${size}
      PARENT_SCOPE)
  set(${offset_out}
      ${offset}
      PARENT_SCOPE)
endfunction()
number(4 2 count)
set(images "")
math(EXPR last "${count} - 1")
foreach(k RANGE ${last})
  image(${k} size offset)
  math(EXPR at "${offset} * 2")
  string(SUBSTRING "${icon}" ${at} 8 magic)
  if(magic STREQUAL "89504e47")
    set(bits 32) # a PNG image: this icon's are 32-bit RGBA
  else()
    math(EXPR where "${offset} + 14")
    number(${where} 2 bits)
  endif()
  list(APPEND images "${size}:${bits}")
endforeach()
set(expected
    48:8
    32:8
    24:8
    16:8
    256:32
    48:32
    32:32
    24:32
    16:32)
if(NOT images STREQUAL expected)
  message(FATAL_ERROR "MAINICON holds ${images}, not ${expected}")
endif()

# The 256-colour images' transparency (AND) masks, from the 32-bit images' alpha: the corners
# outside the rounded tile transparent, its middle opaque. The mask follows the palette and the
# colour rows, bottom row first, each row a whole number of 4-byte words.
function(mask_bit image size x y out) # y from the top
  number(${image} 4 header)
  math(EXPR where "${image} + 32")
  number(${where} 4 colours)
  if(colours EQUAL 0)
    set(colours 256)
  endif()
  math(EXPR mask "${image} + ${header} + 4 * ${colours} + ((${size} * 8 + 31) / 32 * 4) * ${size}")
  math(EXPR at "${mask} + ((${size} + 31) / 32 * 4) * (${size} - 1 - ${y}) + ${x} / 8")
  number(${at} 1 byte)
  math(EXPR bit "(${byte} >> (7 - ${x} % 8)) & 1")
  set(${out}
      ${bit}
      PARENT_SCOPE)
endfunction()
foreach(k RANGE 3) # the first four images: 48, 32, 24 and 16 pixels in 256 colours
  image(${k} size offset)
  math(EXPR last "${size} - 1")
  math(EXPR middle "${size} / 2")
  set(found "")
  foreach(point "0 0" "${last} 0" "0 ${last}" "${last} ${last}" "${middle} ${middle}")
    separate_arguments(point)
    mask_bit(${offset} ${size} ${point} bit)
    string(APPEND found ${bit})
  endforeach()
  if(NOT found STREQUAL "11110")
    message(FATAL_ERROR "the ${size}-pixel 256-colour image's mask reads ${found} at its corners"
                        " and middle, not 11110 (transparent corners, an opaque middle)")
  endif()
endforeach()
