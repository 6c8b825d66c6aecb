# Makes the game's icon from its own art: the title's zombie, head and
# reaching arms, over a blood moon on the night of the title screen.
# cmake -DART=TitleZombie1.svg -DOUT=icon.svg -P MakeIcon.cmake
file(READ "${ART}" art)
# The picture's own drawing, without its outer <svg> element.
string(REGEX REPLACE "^[^>]*<svg[^>]*>" "" art "${art}")
string(REGEX REPLACE "</svg>[ \t\r\n]*$" "" art "${art}")
file(WRITE "${OUT}" "<?xml version=\"1.0\" encoding=\"UTF-8\"?>
<!-- Made by cmake/MakeIcon.cmake from ${ART_NAME}; remade by every build. -->
<svg xmlns=\"http://www.w3.org/2000/svg\" width=\"512\" height=\"512\" viewBox=\"0 0 512 512\">
  <clipPath id=\"tile\"><rect x=\"24\" y=\"24\" width=\"464\" height=\"464\" rx=\"96\"/></clipPath>
  <rect x=\"24\" y=\"24\" width=\"464\" height=\"464\" rx=\"96\" fill=\"#1b1b2f\"/>
  <g clip-path=\"url(#tile)\">
  <circle cx=\"300\" cy=\"220\" r=\"170\" fill=\"#b3202a\"/>
  <circle cx=\"300\" cy=\"220\" r=\"170\" fill=\"none\" stroke=\"#4a1a24\" stroke-width=\"10\"/>
  <svg x=\"24\" y=\"24\" width=\"464\" height=\"464\" viewBox=\"0 8 150 150\">
${art}
  </svg>
  </g>
  <rect x=\"24\" y=\"24\" width=\"464\" height=\"464\" rx=\"96\" fill=\"none\" stroke=\"#1b1b2f\" stroke-width=\"16\"/>
</svg>
")
